#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVideoSink;

// A camera's frames filling the area (cover, cropped at the long sides), or a camera-off icon
// and "No camera available" without a camera.
class CameraPreview : public QWidget {
public:
    explicit CameraPreview(QWidget* parent = nullptr);
    void attach(QVideoSink* sink);
    void setAvailable(bool available);
    bool showsNoCamera() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QPointer<QVideoSink> sink_;
    bool available_ = false;
    QLabel* icon_;
    QLabel* message_;
};
