#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class AppActionButton;
class AuthBloc;
class BiometricButton;
class BiometricService;
class IdentifierInputField;
class LoginFormController;

// The identifier and password fields, the forgot-password link, Sign In and, where biometrics
// and cached credentials are both there, the biometric button. It validates on submit only and
// hands the values to the authentication state holder; the biometric prompt opens by itself at
// most once per form.
class LogInForm : public QWidget {
public:
    LogInForm(LoginFormController* controller, AuthBloc* auth, std::function<void()> onForgotPassword,
              std::shared_ptr<BiometricService> biometrics, QWidget* parent = nullptr);
    ~LogInForm() override;

    AppActionButton* signInButton() const { return signIn_; }
    IdentifierInputField* identifierField() const { return identifier_; }
    BiometricButton* biometricButton() const { return biometric_; }
    bool hasAutoPrompted() const { return autoPrompted_; }
    void submit();
    void onBiometricTap();

private:
    void refresh();
    BiometricButton* makeBiometricButton();
    void initBiometric();
    void maybeAutoTriggerBiometric();

    LoginFormController* controller_;
    QPointer<AuthBloc> auth_;
    std::function<void()> onForgotPassword_;
    std::shared_ptr<BiometricService> biometrics_;
    IdentifierInputField* identifier_;
    AppActionButton* signIn_;
    BiometricButton* biometric_;
    bool autoPrompted_ = false;
    bool lastCached_ = false;
};
