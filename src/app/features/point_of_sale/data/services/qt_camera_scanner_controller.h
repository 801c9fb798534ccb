#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

class Clock;
class QCamera;
class QMediaCaptureSession;
class QVideoFrame;

// The default camera through Qt Multimedia: frames come to a video sink (the preview paints from
// it); at most one frame is read at a time, about four a second, on a worker thread. Without a
// camera, or after the camera fails, it reports itself unavailable and does nothing.
class QtCameraScannerController final : public CameraScannerController {
public:
    static constexpr std::chrono::milliseconds kReadInterval{250};

    explicit QtCameraScannerController(Clock& clock, QObject* parent = nullptr);
    ~QtCameraScannerController() override;

    void start() override;
    void stop() override;
    void toggleTorch() override;
    bool isAvailable() const override { return camera_ != nullptr && !failed_; }
    bool isRunning() const override;
    bool isTorchSupported() const override;
    bool isTorchOn() const override { return torchOn_; }
    QVideoSink* videoSink() const override { return sink_; }

private:
    void frameArrived(const QVideoFrame& frame);
    void fail();

    Clock& clock_;
    QCamera* camera_ = nullptr;
    QMediaCaptureSession* session_ = nullptr;
    QVideoSink* sink_ = nullptr;
    struct Reading {
        QStringList codes;
        QString error;
    };
    QFutureWatcher<Reading> reading_;
    std::optional<std::chrono::milliseconds> lastReadAt_;
    bool inFlight_ = false;
    bool failed_ = false;
    bool torchOn_ = false;
};
