/*
 * Shows the administrator's sign-in form in a modal frame and closes it once the admin session
 * becomes active. Typing and session changes both lead to render, which works out the button, the
 * failure banner and the success step afresh from the current state. Submitting just adds an event
 * to the session, and the outcome comes back as a state change. The modal closes and onSuccess
 * runs on the step from inactive to active, not whenever the session is found active.
 */
#include "features/admin/view/widgets/modals/admin_credentials_modal.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "features/admin/view/admin_session_bloc.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"

namespace {

// The header's 40 x 40 tile: a diagonal primary-container gradient and a shield with a check.
class ShieldIconTile : public QWidget {
public:
    ShieldIconTile() {
        setObjectName(QStringLiteral("adminShieldTile"));
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QColor base = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, base);
        g.setColorAt(1, withAlpha(base, 0.6));
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(withAlpha(s.primary, 0.18), 1));
        p.setBrush(g);
        p.drawRoundedRect(box, 8, 8);
        KitIcons::paint(p, QRectF(10, 10, 20, 20), QStringLiteral("shield-check"), s.primary);
    }
};

// The full-width Submit button: 48 high, radius 8, a ring in place of the label while loading.
class SubmitButton : public QAbstractButton {
public:
    explicit SubmitButton(QString label) {
        setObjectName(QStringLiteral("adminSubmitButton"));
        setText(std::move(label));
        setFixedHeight(48);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        spinner_ = new AppSpinner(18, 2, std::nullopt, this);
        spinner_->setColorSource([this] { return ctx::colorScheme(this).onPrimary; });
        spinner_->hide();
    }

    // The flag lives in a dynamic property that isLoading reads back, so the spinner and the
    // painted label switch together.
    void setLoading(bool loading) {
        setProperty("loading", loading);
        spinner_->setVisible(loading);
        update();
    }
    bool isLoading() const { return property("loading").toBool(); }
    QSize sizeHint() const override { return {200, 48}; }

protected:
    // The spinner is in no layout, so it is centred by hand: in a button of 200 by 48 it lands at
    // 91, 15.
    void resizeEvent(QResizeEvent*) override { spinner_->move((width() - 18) / 2, (height() - 18) / 2); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        // render disables the button during a sign-in. Testing isLoading as well keeps the primary
        // fill then, so the grey look is left for a form that cannot be submitted yet.
        p.setBrush(isEnabled() || isLoading() ? s.primary : withAlpha(s.onSurface, 0.12));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        if (isLoading()) return;
        QFont f = ctx::font(this, TextRole::labelLarge, 700);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
        p.setFont(f);
        p.setPen(isEnabled() ? s.onPrimary : withAlpha(s.onSurface, 0.38));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    AppSpinner* spinner_;
};

// Any language other than Arabic gets the English text.
QString failureTextFor(const Failure& failure, const QString& languageCode) {
    return languageCode == QLatin1String("ar") ? failure.ar : failure.en;
}

}  // namespace

QWidget* buildAdminCredentialsPage(QWidget* context, std::shared_ptr<AdminSessionBloc> admin,
                                   std::function<void()> onSuccess) {
    // The context goes in for the language of the texts, not as the parent; the body is handed to
    // the shell instead.
    auto* body = new AdminCredentialsModalContent(std::move(admin), std::move(onSuccess), context);
    AppModalShell::Options o;
    o.title = admin_ui::tr(context, "Admin Credentials", "بيانات حساب المسؤول");
    o.subtitle = admin_ui::tr(context, "Only Admins can change location settings", "يمكن للمسؤولين فقط تغيير و ضبط الموقع");
    o.leading = new ShieldIconTile;
    o.showClose = true;
    auto* shell = new AppModalShell(body, std::move(o));
    shell->setObjectName(QStringLiteral("adminCredentialsPage"));
    return shell;
}

AdminCredentialsModalContent::AdminCredentialsModalContent(std::shared_ptr<AdminSessionBloc> admin,
                                                           std::function<void()> onSuccess, QWidget* context,
                                                           QWidget* parent)
    : QWidget(parent),
      admin_(std::move(admin)),
      onSuccess_(std::move(onSuccess)),
      identifier_(new TextController({}, this)),
      password_(new TextController({}, this)) {
    setObjectName(QStringLiteral("adminCredentialsForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString idLabel = admin_ui::tr(context, "Email or Phone number", "البريد الإلكتروني أو رقم الجوال");
    column->addSpacing(16);
    column->addWidget(new FieldTitle(idLabel, false));
    AppInput::Options idOptions;
    idOptions.dense = true;
    identifierInput_ = AppInput::email(identifier_, idLabel, idOptions);
    identifierInput_->setObjectName(QStringLiteral("adminIdentifierInput"));
    column->addWidget(identifierInput_);

    const QString passwordLabel = admin_ui::tr(context, "Password", "كلمة المرور");
    column->addSpacing(16);
    column->addWidget(new FieldTitle(passwordLabel, false));
    AppInput::Options pwOptions;
    pwOptions.dense = true;
    // The input keeps the handler, so a guarded pointer checks that the form still exists.
    // Submitting from the password field passes the same canSubmit test as the button.
    QPointer<AdminCredentialsModalContent> self(this);
    pwOptions.onSubmitted = [self](const QString&) {
        if (self && self->canSubmit()) self->submit();
    };
    passwordInput_ = AppInput::password(password_, passwordLabel, pwOptions);
    passwordInput_->setObjectName(QStringLiteral("adminPasswordInput"));
    column->addWidget(passwordInput_);

    // An empty place held between the password field and the button. render fills and clears it,
    // so the banner never needs a position worked out in the main column.
    bannerSlot_ = new QVBoxLayout;
    bannerSlot_->setContentsMargins(0, 0, 0, 0);
    bannerSlot_->setSpacing(0);
    column->addLayout(bannerSlot_);

    column->addSpacing(20);
    auto* button = new SubmitButton(admin_ui::tr(context, "Submit", "إرسال"));
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (canSubmit()) submit();
    });
    submit_ = button;
    column->addWidget(button);

    connect(identifier_, &TextController::changed, this, &AdminCredentialsModalContent::render);
    connect(password_, &TextController::changed, this, &AdminCredentialsModalContent::render);
    if (admin_) {
        // Taken from the session as it stands now. Left at false, a form opened on an already
        // active session would mistake that for a new sign-in and try to close itself in the first
        // render.
        wasActive_ = admin_->isActive();
        connect(admin_.get(), &BlocBase::stateChanged, this, &AdminCredentialsModalContent::render);
    }
    // The language is the opener's until the content stands in the modal.
    setLocale(context ? context->locale() : QLocale());
    // Comes last because it uses the button and the banner slot, and because the failure text
    // follows the locale just set on this widget.
    render();
}

AdminCredentialsModalContent::~AdminCredentialsModalContent() = default;

QAbstractButton* AdminCredentialsModalContent::submitButton() const { return submit_; }

bool AdminCredentialsModalContent::canSubmit() const { return !identifier_->isEmpty() && !password_->isEmpty(); }

LoginParams AdminCredentialsModalContent::loginParamsFor(const QString& identifier, const QString& password) {
    static const QRegularExpression phoneStart(QStringLiteral("^[\\d+]"));
    // Trimming comes before the match because the pattern is anchored at the start: " +9" with its
    // leading blank would otherwise count as an e-mail address. The password is passed on as
    // typed, since blanks can be part of it.
    const QString trimmed = identifier.trimmed();
    if (phoneStart.match(trimmed).hasMatch())
        return LoginParams{PhoneNumberRules::internationalForm(trimmed, QStringLiteral("SA")), IdentifierType::phone,
                           password};
    return LoginParams{trimmed, IdentifierType::email, password};
}

// Leaves the canSubmit test to its callers, as both handlers in the constructor do. Without a
// session nothing is sent.
void AdminCredentialsModalContent::submit() {
    if (!admin_) return;
    admin_->add(AdminSessionLoginRequested{loginParamsFor(identifier_->text(), password_->text())});
}

void AdminCredentialsModalContent::render() {
    // With no session the form renders as idle, with no spinner and no banner.
    const AdminSessionState state = admin_ ? admin_->state() : AdminSessionState(AdminSessionIdle{});
    const bool loading = admin_session::isAuthenticating(state);
    auto* button = static_cast<SubmitButton*>(submit_);
    button->setLoading(loading);
    button->setEnabled(canSubmit() && !loading);

    QString text;
    if (const Failure* failure = admin_session::failureOf(state)) text = failureTextFor(*failure, admin_ui::languageCode(this));
    // render also runs on every edit, so the banner is rebuilt just when its text differs;
    // otherwise each keystroke would recreate it.
    if (text != bannerText_) {
        bannerText_ = text;
        // The banner is deleted by itself because deleting a layout item does not delete the
        // widget it holds. The loop then frees what remains in the slot, such as the spacing.
        delete banner_;
        banner_ = nullptr;
        while (bannerSlot_->count() > 0) delete bannerSlot_->takeAt(0);
        if (!text.isEmpty()) {
            bannerSlot_->addSpacing(12);
            banner_ = new VantoErrorBanner(text);
            banner_->setObjectName(QStringLiteral("adminFailureBanner"));
            bannerSlot_->addWidget(banner_);
            // A child added to a form already on screen does not appear at once by itself.
            banner_->show();
        }
        updateGeometry();
    }

    const bool active = admin_session::isActive(state);
    if (active && !wasActive_) {
        // Set before the modal closes, so a render triggered by the calls below cannot report the
        // same sign-in twice.
        wasActive_ = true;
        // Closing the modal deletes this content: keep the callback first.
        const std::function<void()> onSuccess = onSuccess_;
        ctx::safePop(this);
        if (onSuccess) onSuccess();
        // This object may already be gone here, so no member may be used after the callback.
        return;
    }
    // Also follows the session back to inactive, so the next sign-in counts as a new step.
    wasActive_ = active;
}
