#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/authenticate/view/auth_state.h"

class AppSessionBloc;
class AuthBloc;
class AuthSlideSwitcher;
class BiometricService;
class Clock;
class LogInForm;
class LoginBanner;
class DeviceReactivation;
class LoginFormController;
class PasswordResetFlow;

// What the wide login card shows.
enum class AuthStep { signIn, resetPassword };

// What the sign-in screen is given besides the authentication state holder.
struct LoginScreenServices {
    Clock& clock;
    std::shared_ptr<BiometricService> biometrics;
    // Reads the realtime provider, which starts the connection the first time.
    std::function<void()> startRealtime;
    // A store device that lost its location token: the session tells, the binding state holder
    // (asked for at the first activation) activates it again after a sign-in. Either may be absent.
    std::shared_ptr<AppSessionBloc> session;
    std::function<std::shared_ptr<DeviceReactivation>()> binding;
};

// The sign-in route's page: a compact layout below 920 px wide, a login card beside the brand
// panel from 920 px; the loading overlay while a sign-in runs and the failure flash. The
// controller lives as long as the screen, so typed text survives a switch of layout. On a store
// device waiting for activation it says so above the form, and a sign-in that works activates the
// device again before the router moves on.
class LoginScreen : public QWidget {
public:
    using Services = LoginScreenServices;

    explicit LoginScreen(AuthBloc* auth, Services services, QWidget* parent = nullptr);
    ~LoginScreen() override;

    static bool isCompactWidth(int width) { return width < 920; }
    bool isCompact() const { return compact_; }
    AuthStep step() const { return step_; }
    LoginFormController* formController() const { return controller_; }
    LogInForm* form() const;
    PasswordResetFlow* resetFlow() const;
    AuthSlideSwitcher* cardSwitcher() const { return cardSwitcher_; }
    LoginBanner* banner() const { return banner_; }
    QWidget* loadingOverlay() const { return overlay_; }
    // The name of the device waiting for activation, none when it does not wait.
    std::optional<QString> deviceAwaitingActivation() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* buildCompact();
    QWidget* buildWide();
    QWidget* signInContent();
    QWidget* cardContent();
    QWidget* activationNotice();
    void onSessionState();
    void onBindingState();
    void onAuthState();
    void onForgotPassword();
    void onResetClose();

    QPointer<AuthBloc> auth_;
    Services services_;
    Clock& clock_;
    LoginFormController* controller_;
    QWidget* body_ = nullptr;
    QPointer<LogInForm> form_;
    QPointer<PasswordResetFlow> reset_;
    AuthSlideSwitcher* cardSwitcher_ = nullptr;
    LoginBanner* banner_ = nullptr;
    QWidget* overlay_;
    bool compact_ = true;
    bool built_ = false;
    AuthStep step_ = AuthStep::signIn;
    AuthFlow lastFlow_;
    std::optional<QString> shownNotice_;
    std::shared_ptr<DeviceReactivation> binding_;
    bool activating_ = false;
};
