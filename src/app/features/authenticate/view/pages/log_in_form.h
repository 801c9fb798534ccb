#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class AppActionButton;
class AuthBloc;
class IdentifierInputField;
class LoginFormController;

// The identifier and password fields, the forgot-password link and Sign In. It validates on
// submit only and hands the values to the authentication state holder.
class LogInForm : public QWidget {
public:
    LogInForm(LoginFormController* controller, AuthBloc* auth, std::function<void()> onForgotPassword,
              QWidget* parent = nullptr);

    AppActionButton* signInButton() const { return signIn_; }
    IdentifierInputField* identifierField() const { return identifier_; }
    void submit();

private:
    void refresh();

    LoginFormController* controller_;
    QPointer<AuthBloc> auth_;
    std::function<void()> onForgotPassword_;
    IdentifierInputField* identifier_;
    AppActionButton* signIn_;
};
