#pragma once

#include <QString>
#include <functional>
#include <memory>

class Clock;

namespace delivery {

class CustomerContactLinks;
class OrdersDeliveryBloc;
class ProofPhotoSource;

// What the order detail pane and the details and on-site pages work with; the feature's routes
// hand it in.
struct DeliveryDetailServices {
    OrdersDeliveryBloc* bloc = nullptr;
    Clock* clock = nullptr;
    std::shared_ptr<const CustomerContactLinks> links;
    std::shared_ptr<ProofPhotoSource> photos;
    QString photoCacheDir;
    std::function<void()> openSubOrderScan;  // the scan page in sub-order mode
    std::function<void()> back;              // leaves the page
};

}  // namespace delivery
