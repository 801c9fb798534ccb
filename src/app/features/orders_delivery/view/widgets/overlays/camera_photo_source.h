#pragma once

#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"

namespace delivery {

// A capture view over the first camera: the live preview, "Capture" and "Cancel"; the photo
// is written to a temporary file that the caller copies and deletes.
class CameraPhotoSource final : public ProofPhotoSource {
public:
    QCoro::Task<PhotoPick> take(QWidget* parent) override;
};

}  // namespace delivery
