#pragma once

#include <QWidget>
#include <memory>

class CameraPreview;
class CameraScannerController;
class QAbstractButton;

namespace delivery {

// The ground of the delivery camera pages: a black page, the camera's frames filling it under the
// kit's scan overlay (or "No camera available" without a camera) and the close mark (the outlined
// cancel icon, 30 px, white at 70 %). It owns the camera, runs it while shown and stops it when
// hidden or gone, and logs the camera's detection errors; the page adds its texts over it and
// places the close mark.
class CameraScanStage : public QWidget {
public:
    // White over the camera and the veil in both themes (on-primary is dark in dark).
    static QColor onCameraColor() { return QColor(255, 255, 255, 235); }

    CameraScanStage(std::unique_ptr<CameraScannerController> controller, const QString& closeName, QWidget* parent = nullptr);
    ~CameraScanStage() override;

    CameraScannerController* controller() const { return controller_.get(); }
    CameraPreview* preview() const { return preview_; }
    QAbstractButton* closeButton() const { return close_; }

protected:
    // Lays the preview and the overlay over the whole page and the close mark `right` in from the
    // right edge and `top` down.
    void placeStage(int right, int top);
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<CameraScannerController> controller_;
    CameraPreview* preview_;
    QWidget* overlay_;
    QAbstractButton* close_;
};

}  // namespace delivery
