#pragma once

#include <QStringList>

#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

// A camera whose detections the test makes; it reads only while started.
class FakeCameraController final : public CameraScannerController {
public:
    explicit FakeCameraController(bool available = true, bool torch = false) : available_(available), torch_(torch) {}
    void start() override {
        ++starts;
        running_ = available_;
    }
    void stop() override {
        ++stops;
        running_ = false;
    }
    void toggleTorch() override {
        if (!torch_) return;
        torchOn_ = !torchOn_;
        Q_EMIT torchChanged(torchOn_);
    }
    bool isAvailable() const override { return available_; }
    bool isRunning() const override { return running_; }
    bool isTorchSupported() const override { return available_ && torch_; }
    bool isTorchOn() const override { return torchOn_; }

    // A capture of these raw values, when the camera runs.
    void detect(QStringList values) {
        if (running_) Q_EMIT detected(values);
    }

    // A frame the reader failed on.
    void failReading(const QString& error) { Q_EMIT detectionError(error); }

    int starts = 0;
    int stops = 0;

private:
    bool available_;
    bool torch_;
    bool running_ = false;
    bool torchOn_ = false;
};
