#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/authenticate/view/auth_state.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/text_controller.h"

class AppActionButton;
class AuthBloc;
class AuthSlideSwitcher;
class Clock;

// The password reset in three steps: the phone number and a code request, the 4-digit code
// with its resend countdown, and the new password under four rules. All server work goes
// through the authentication state holder; `onClose` closes the flow (Back, or the end of a
// successful reset), and the host decides what closing means.
class PasswordResetFlow : public QWidget {
public:
    enum class Step { requestOtp, verifyOtp, setNewPassword };
    enum class LastAction { requestOtp, resendOtp, verifyOtp, createPassword };
    enum class LoadingKind { none, requestOtp, resendOtp, verifyOtp, createPassword };
    static constexpr double kStepOffset = 0.18;

    PasswordResetFlow(AuthBloc* auth, std::function<void()> onClose, Clock& clock, QWidget* parent = nullptr);
    ~PasswordResetFlow() override;

    Step step() const { return step_; }
    LastAction lastAction() const { return lastAction_; }
    LoadingKind loadingKind() const { return loadingKind_; }
    bool movingForward() const { return movingForward_; }
    AuthSlideSwitcher* switcher() const { return switcher_; }
    QWidget* currentStep() const;

    PhoneController& phoneCtrl() { return phoneCtrl_; }
    TextController& pinCtrl() { return pinCtrl_; }
    TextController& newPwdCtrl() { return newPwdCtrl_; }
    TextController& confirmPwdCtrl() { return confirmPwdCtrl_; }

    // The four actions: each records the action, then adds its event.
    void requestOtp();
    void resendOtp();
    void verifyOtp();
    void createPassword();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onBlocState();
    void onState(const AuthFlow& flow);
    void goTo(Step target);
    void setLoading(LoadingKind kind);
    void complete();
    void showSuccessSheet();
    QWidget* buildStep(Step step);

    QPointer<AuthBloc> auth_;
    std::function<void()> onClose_;
    Clock& clock_;
    Step step_ = Step::requestOtp;
    LastAction lastAction_ = LastAction::requestOtp;
    bool movingForward_ = true;
    LoadingKind loadingKind_ = LoadingKind::none;
    PhoneController phoneCtrl_{QStringLiteral("SA")};
    TextController pinCtrl_;
    TextController newPwdCtrl_;
    TextController confirmPwdCtrl_;
    AuthFlow lastFlow_;
    bool isOtpExp_ = false;
    std::optional<QString> otpExpTime_;
    AuthSlideSwitcher* switcher_;
    AppActionButton* back_;
};
