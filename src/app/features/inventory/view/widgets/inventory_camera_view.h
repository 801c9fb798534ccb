#pragma once

#include <QPointer>
#include <QWidget>

class CameraScannerController;
class CameraScanOverlay;
class KitText;

// The camera's picture filling the view (cropped where the shapes differ) under the scan
// window's overlay, or "No camera available". The controller reads only the part of each frame
// that lies inside the scan window. Frames are painted, never kept.
class InventoryCameraView : public QWidget {
public:
    explicit InventoryCameraView(CameraScannerController* controller, QWidget* parent = nullptr);
    bool showsNoCamera() const;
    CameraScanOverlay* overlay() const { return overlay_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void syncScanArea(QSize frame);

    QPointer<CameraScannerController> controller_;
    CameraScanOverlay* overlay_;
    KitText* message_;
    QSize lastFrame_;
};
