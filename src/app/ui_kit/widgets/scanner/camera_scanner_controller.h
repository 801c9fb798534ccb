#pragma once

#include <QObject>
#include <QRectF>
#include <optional>
#include <QStringList>

class QVideoSink;

// A camera that reads codes (the point of sale's scanner, the delivery scan page): start, stop,
// torch and what it reads.
// Each detection is one capture: the raw values of the codes found in one frame, in the order
// the reader gave them (possibly empty texts). Frames are never kept beyond their reading.
class CameraScannerController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraScannerController() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void toggleTorch() = 0;

    // A camera exists and has not failed.
    virtual bool isAvailable() const = 0;
    virtual bool isRunning() const = 0;
    virtual bool isTorchSupported() const = 0;
    virtual bool isTorchOn() const = 0;
    // Where the preview's frames arrive; none without a camera.
    virtual QVideoSink* videoSink() const { return nullptr; }
    // Reads only this part of each frame (fractions of the frame, 0 to 1); none: the whole frame.
    void setScanArea(std::optional<QRectF> area) { scanArea_ = area; }
    const std::optional<QRectF>& scanArea() const { return scanArea_; }

Q_SIGNALS:
    void detected(const QStringList& rawValues);
    // A frame could not be read: `error` says what failed, never what the frame or a code holds.
    void detectionError(const QString& error);
    void availabilityChanged(bool available);
    void runningChanged(bool running);
    void torchChanged(bool on);

private:
    std::optional<QRectF> scanArea_;
};
