#pragma once

#include <QPointer>
#include <QWidget>

class AuthBloc;
class LogInForm;
class LoginFormController;
class QStackedLayout;

// What the wide login card shows.
enum class AuthStep { signIn, resetPassword };

// The product logo at the start edge; the theme (when asked) and language toggles at the end.
class AuthHeader : public QWidget {
public:
    AuthHeader(bool withThemeToggle, bool compact, QWidget* parent);
};

// "Welcome Back 👋" with the accent word, and the line asking for the details.
class AuthWelcomeBlock : public QWidget {
public:
    explicit AuthWelcomeBlock(QWidget* parent);
    // The heading as rich text (the accent word coloured).
    static QString headingHtml(bool arabic);
};

// The sign-in route's page: a compact layout below 920 px wide, a login card beside the brand
// panel from 920 px; the loading overlay while a sign-in runs and the failure flash.
class LoginScreen : public QWidget {
public:
    explicit LoginScreen(AuthBloc* auth, QWidget* parent = nullptr);
    ~LoginScreen() override;

    static bool isCompactWidth(int width) { return width < 920; }
    bool isCompact() const { return compact_; }
    AuthStep step() const { return step_; }
    LoginFormController* formController() const { return controller_; }
    LogInForm* form() const { return form_; }
    QWidget* loadingOverlay() const { return overlay_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void onAuthState();
    void onForgotPassword();

    QPointer<AuthBloc> auth_;
    LoginFormController* controller_;
    QWidget* body_ = nullptr;
    LogInForm* form_ = nullptr;
    QWidget* overlay_;
    bool compact_ = true;
    bool built_ = false;
    AuthStep step_ = AuthStep::signIn;
    int lastFlowKind_ = 0;
};
