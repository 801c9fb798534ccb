#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ui_kit/widgets/inputs/otp_resend_status.h"

class AppActionButton;
class AppOtpInput;
class AppTextLink;
class Clock;
class ClockTimer;
class KitText;
class TextController;

// The content of the modal that completes an order with the customer's code: instruction,
// code boxes, a resend link with a countdown and the send button. The host drives it with
// setResendStatus and setSubmitting, as it would rebuild it.
class OtpModal : public QWidget {
public:
    struct Options {
        std::function<void(const QString&)> onSubmit{};
        std::function<void()> onResend{};
        OtpResendStatus resendStatus = OtpResendStatus::idle;
        bool isSubmitting = false;
        int length = 4;
        int resendSeconds = 120;
        std::optional<bool> wide;  // by the window width (920) when absent
        Clock* clock = nullptr;
    };
    explicit OtpModal(Options options, QWidget* parent = nullptr);
    ~OtpModal() override;

    void setResendStatus(OtpResendStatus status);
    void setSubmitting(bool submitting);
    int secondsLeft() const { return secondsLeft_; }
    // What the resend area reads.
    QString resendText() const;
    bool sendEnabled() const;
    AppOtpInput* otpInput() const { return input_; }
    AppActionButton* sendButton() const { return send_; }
    TextController* controller() const { return controller_.get(); }
    // 120 seconds read "2:00".
    static QString formatSeconds(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void tick();
    void render();

    Options options_;
    bool wide_;
    std::unique_ptr<TextController> controller_;
    std::unique_ptr<ClockTimer> timer_;
    int secondsLeft_ = 0;
    KitText* title_ = nullptr;
    KitText* instruction_;
    AppOtpInput* input_;
    KitText* sending_;
    AppTextLink* resendLink_;
    QWidget* countdown_;
    KitText* countdownLead_;
    KitText* countdownTime_;
    AppActionButton* send_;
};
