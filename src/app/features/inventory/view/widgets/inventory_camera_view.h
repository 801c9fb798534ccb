#pragma once

#include <QPointer>
#include <QWidget>

class CameraPreview;
class CameraScannerController;
class CameraScanOverlay;

// The camera's picture filling the view under the scan window's overlay, or "No camera
// available". The controller reads only the part of each frame inside the scan window.
class InventoryCameraView : public QWidget {
public:
    explicit InventoryCameraView(CameraScannerController* controller, QWidget* parent = nullptr);
    bool showsNoCamera() const;
    CameraScanOverlay* overlay() const { return overlay_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void syncScanArea(QSize frame);

    QPointer<CameraScannerController> controller_;
    CameraPreview* preview_;
    CameraScanOverlay* overlay_;
    QSize lastFrame_;
};
