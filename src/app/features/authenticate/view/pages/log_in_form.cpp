/*
 * Shows the identifier and password fields with the sign-in and biometric buttons, and turns their
 * use into events for AuthBloc. Typed text and biometric facts live in the controller, whose
 * signals come back here to enable the sign-in button or rebuild the biometric one. The
 * cached-credentials flag travels from the bloc's state through this form to the controller. Once
 * biometrics and cached credentials are both present, the form prompts by itself one time; a
 * passed prompt, like a tap on the button, ends in AuthBiometricLogin.
 */
#include "features/authenticate/view/pages/log_in_form.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "core/services/device/biometric_service.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/buttons/biometric_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"
#include "ui_kit/widgets/inputs/input_decoration.h"

namespace {

// Converts by number, not by name: both enums must keep the same values in the same order, or the
// button is given the wrong kinds.
QList<BiometricType> buttonTypes(const QList<BiometricKind>& kinds) {
    QList<BiometricType> types;
    for (BiometricKind kind : kinds) types << static_cast<BiometricType>(static_cast<int>(kind));
    return types;
}

}  // namespace

LogInForm::LogInForm(LoginFormController* controller, AuthBloc* auth, std::function<void()> onForgotPassword,
                     std::shared_ptr<BiometricService> biometrics, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      auth_(auth),
      onForgotPassword_(std::move(onForgotPassword)),
      biometrics_(std::move(biometrics)) {
    setObjectName(QStringLiteral("LogInForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new FieldTitle(ctx::tr2(parent, QStringLiteral("Email or Phone number"),
                                              QStringLiteral("البريد الإلكتروني أو رقم الجوال")),
                                     true, this));
    IdentifierInputField::Options idOptions;
    idOptions.onModeChanged = [this](IdentifierType type) {
        controller_->identifierType = type;
        refresh();
    };
    idOptions.onSubmitted = [this] { submit(); };
    idOptions.decoration = outlinedInputDecoration(parent);
    // The mode comes from the controller, so a form built again on the same controller opens in
    // the mode last used.
    idOptions.startInPhoneMode = controller_->identifierType == IdentifierType::phone;
    // The field works directly on the controller's own text objects, so the controller has to
    // outlive this form.
    identifier_ = new IdentifierInputField(&controller_->emailCtrl, &controller_->phoneCtrl, idOptions, this);
    layout->addWidget(identifier_);
    layout->addWidget(new FieldTitle(ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور")), true, this));
    AppInput::Options pw;
    pw.label = ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور"));
    pw.hint = ctx::tr2(parent, QStringLiteral("Enter your password"), QStringLiteral("أدخل كلمة المرور"));
    pw.textInputAction = TextInputAction::done;
    pw.decoration = outlinedInputDecoration(parent);
    pw.onSubmitted = [this](const QString&) { submit(); };
    auto* password = AppInput::password(&controller_->passwordCtrl, pw.label, pw, this);
    password->setObjectName(QStringLiteral("passwordInput"));
    layout->addWidget(password);
    AppTextLink::Options linkOptions;
    linkOptions.color = auth_view::accent();
    linkOptions.weight = AppTextLinkWeight::thick;
    auto* forgot = new AppTextLink(ctx::tr2(parent, QStringLiteral("Forget Password ?"), QStringLiteral("نسيت كلمة المرور؟")),
                                   [this] {
                                       if (onForgotPassword_) onForgotPassword_();
                                   },
                                   linkOptions, this);
    forgot->setObjectName(QStringLiteral("forgotPassword"));
    layout->addWidget(forgot, 0, Qt::AlignLeading);
    layout->addSpacing(8);
    AppActionButton::Options signOptions;
    signOptions.style = AppButtonStyles::primaryStyle(auth_view::accent());
    signIn_ = new AppActionButton(ctx::tr2(parent, QStringLiteral("Sign In"), QStringLiteral("تسجيل الدخول")),
                                  [this] { submit(); }, signOptions, this);
    signIn_->setObjectName(QStringLiteral("signIn"));
    layout->addWidget(signIn_);
    biometric_ = makeBiometricButton();
    layout->addWidget(biometric_, 0, Qt::AlignHCenter);

    connect(controller_, &LoginFormController::submitTrigger, this, [this] { refresh(); });
    // Listening first: the service may answer at once.
    connect(controller_, &LoginFormController::changed, this, [this] {
        // The kinds may have changed: the button is rebuilt with them.
        BiometricButton* next = makeBiometricButton();
        // The new button takes the old one's place in the layout. The old one is still a child of
        // the form, so it is hidden at once, and deleteLater() keeps it alive until control is
        // back in the event loop.
        this->layout()->replaceWidget(biometric_, next);
        biometric_->hide();
        biometric_->deleteLater();
        biometric_ = next;
        maybeAutoTriggerBiometric();
    });
    initBiometric();
    if (auth_) {
        lastCached_ = auth_->state().accessState.hasCachedCredentials;
        connect(auth_, &BlocBase::stateChanged, this, [this] {
            const bool cached = auth_->state().accessState.hasCachedCredentials;
            // The signal comes for other state changes too, such as a loading flow; only a change
            // of the cached flag goes on to the controller.
            if (cached == lastCached_) return;
            lastCached_ = cached;
            controller_->setHasCachedCredentials(cached);
        });
        // Sent after the connection above, so the answer arriving as a state change is not missed.
        auth_->add(AuthCheckCachedCredentials{});
    }
    refresh();
}

LogInForm::~LogInForm() = default;

BiometricButton* LogInForm::makeBiometricButton() {
    // The condition is a function that reads the controller at each call, while the kinds are
    // passed as a list made now; that is why a change of kinds needs a new button.
    auto* button = new BiometricButton([this] { return controller_->bioAvailable() && controller_->hasCachedCredentials(); },
                                       buttonTypes(controller_->bioTypes()), [this] { onBiometricTap(); }, this);
    button->setObjectName(QStringLiteral("biometricButton"));
    button->refresh();
    return button;
}

// Asks the service in two steps, availability first and then the kinds, and hands the result to
// the controller. With no service or no availability the kinds are never asked for.
void LogInForm::initBiometric() {
    if (!biometrics_) {
        controller_->setBio(false);
        return;
    }
    // The lambda captures nothing: its arguments are kept in the coroutine frame, while captures
    // would be gone with the temporary lambda after the first wait. The QPointer is checked after
    // each wait because the form may have been closed meanwhile, and the shared pointer keeps the
    // service alive.
    detached([](QPointer<LogInForm> self, std::shared_ptr<BiometricService> service) -> QCoro::Task<> {
        const bool available = co_await service->isAvailable();
        if (!self) co_return;
        if (!available) {
            self->controller_->setBio(false);
            co_return;
        }
        QList<BiometricKind> kinds = co_await service->available();
        if (self) self->controller_->setBio(true, std::move(kinds));
    }(this, biometrics_));
}

// Runs on each change of the controller, since availability and the cached flag arrive separately
// and in either order; the call that finds both true starts the prompt.
void LogInForm::maybeAutoTriggerBiometric() {
    if (autoPrompted_) return;
    if (!controller_->bioAvailable() || !controller_->hasCachedCredentials()) return;
    if (auth_ && auth_->status() == AuthStatus::authenticated) return;
    // Set before the timer fires, so further changes cannot queue a second prompt. It is not reset
    // here: after a refused prompt the user has to tap the button.
    autoPrompted_ = true;
    // Waits for the event loop, so the prompt starts after the current change handler has
    // finished; with the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { onBiometricTap(); });
}

void LogInForm::onBiometricTap() {
    if (!biometrics_) return;
    detached([](QPointer<LogInForm> self, std::shared_ptr<BiometricService> service, QString reason) -> QCoro::Task<> {
        const bool passed = co_await service->authenticate(std::move(reason));
        // A refused check sends nothing and leaves the form as it was; the password sign-in stays
        // usable.
        if (passed && self && self->auth_) self->auth_->add(AuthBiometricLogin{});
    }(this, biometrics_,
      ctx::tr2(this, QStringLiteral("Use biometrics to sign in"), QStringLiteral("استخدم القياسات الحيوية لتسجيل الدخول"))));
}

void LogInForm::refresh() {
    // The field tells its mode as the text changes; follow it before the check.
    controller_->identifierType = identifier_->isPhoneMode() ? IdentifierType::phone : IdentifierType::email;
    signIn_->setActionEnabled(controller_->canSubmit());
}

// Shared by the button and the submit action of both fields. The fields do not pass through the
// button's enabled state, so canSubmit() is checked again here, after refresh() has brought the
// identifier type up to date. Validation comes before the bloc check, so it runs even in a form
// without a bloc.
void LogInForm::submit() {
    refresh();
    if (!controller_->canSubmit()) return;
    if (!AppForm::validate(this)) return;
    if (!auth_) return;
    // The event carries its own identifier, type and password; progress and failure are then found
    // in the bloc's state, not returned here.
    auth_->add(AuthLoginRequest{LoginParams{controller_->identifier(), controller_->identifierType,
                                            controller_->passwordCtrl.text()}});
}
