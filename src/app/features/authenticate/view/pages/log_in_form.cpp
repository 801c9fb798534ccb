#include "features/authenticate/view/pages/log_in_form.h"

#include <QVBoxLayout>

#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"

namespace {
const QColor kAccent(0xFF2A82D5u);
}

LogInForm::LogInForm(LoginFormController* controller, AuthBloc* auth, std::function<void()> onForgotPassword,
                     QWidget* parent)
    : QWidget(parent), controller_(controller), auth_(auth), onForgotPassword_(std::move(onForgotPassword)) {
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
    idOptions.startInPhoneMode = controller_->identifierType == IdentifierType::phone;
    identifier_ = new IdentifierInputField(&controller_->emailCtrl, &controller_->phoneCtrl, idOptions, this);
    layout->addWidget(identifier_);
    layout->addWidget(new FieldTitle(ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور")), true, this));
    AppInput::Options pw;
    pw.label = ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور"));
    pw.hint = ctx::tr2(parent, QStringLiteral("Enter your password"), QStringLiteral("أدخل كلمة المرور"));
    pw.textInputAction = TextInputAction::done;
    pw.onSubmitted = [this](const QString&) { submit(); };
    layout->addWidget(AppInput::password(&controller_->passwordCtrl, pw.label, pw, this));
    AppTextLink::Options linkOptions;
    linkOptions.color = kAccent;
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
    signOptions.style = AppButtonStyles::primaryStyle(kAccent);
    signIn_ = new AppActionButton(ctx::tr2(parent, QStringLiteral("Sign In"), QStringLiteral("تسجيل الدخول")),
                                  [this] { submit(); }, signOptions, this);
    signIn_->setObjectName(QStringLiteral("signIn"));
    layout->addWidget(signIn_);
    connect(controller_, &LoginFormController::submitTrigger, this, [this] { refresh(); });
    refresh();
    if (auth_) auth_->add(AuthCheckCachedCredentials{});
}

void LogInForm::refresh() {
    // The field tells its mode as the text changes; follow it before the check.
    controller_->identifierType = identifier_->isPhoneMode() ? IdentifierType::phone : IdentifierType::email;
    signIn_->setActionEnabled(controller_->canSubmit());
}

void LogInForm::submit() {
    refresh();
    if (!controller_->canSubmit()) return;
    if (!AppForm::validate(this)) return;
    if (!auth_) return;
    auth_->add(AuthLoginRequest{LoginParams{controller_->identifier(), controller_->identifierType,
                                            controller_->passwordCtrl.text()}});
}
