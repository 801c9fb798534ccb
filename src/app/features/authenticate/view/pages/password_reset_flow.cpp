/*
 * Runs a password reset in three steps: request a code, verify it, set a new password. The flow
 * owns the text controllers, so a step can be thrown away and built again without losing what was
 * typed. A step reports a press through a callback; the flow records it in lastAction_ and adds an
 * event to the AuthBloc. The state that comes back does not say which request it answers, so
 * onState() reads lastAction_ to choose the loading mark, the next step or the end.
 */
#include "features/authenticate/view/pages/password_reset_flow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "features/authenticate/view/pages/password_rules.h"
#include "features/authenticate/view/pages/slide_fade_transition.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/input_decoration.h"
#include "ui_kit/widgets/inputs/phone_field_view.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"
#include "ui_kit/widgets/modals/app_modal.h"

using namespace std::chrono_literals;

namespace {

using Flow = PasswordResetFlow;

// The name must be a Latin-1 string; it becomes the object name by which the button can be found.
AppActionButton* primaryButton(const QString& label, std::function<void()> press, const char* name, QWidget* parent) {
    AppActionButton::Options options;
    options.style = AppButtonStyles::primaryStyle(auth_view::accent());
    auto* button = new AppActionButton(label, std::move(press), options, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The frame of every step: the two-tone title, the explanation and the body scrolling in the
// free height, the full-width action button below. It fades in when built.
class StepShell : public QWidget {
public:
    // Subclasses fill the shell in a fixed order: widgets into body(), then finishBody(), then
    // setFooter(). The button goes into the outer layout after the scroll area, so it stays
    // visible while long content scrolls.
    StepShell(const QString& title, const QString& accent, const QString& explanation, QWidget* parent)
        : QWidget(parent) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(16);
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("stepContent"));
        body_ = new QVBoxLayout(content);
        body_->setContentsMargins(0, 0, 0, 0);
        body_->setSpacing(8);
        body_->addWidget(new AppTwoToneHeading(title, accent, content));
        auto* line = new KitText(explanation, TextRole::bodyMedium, content);
        line->setObjectName(QStringLiteral("stepExplanation"));
        line->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        line->setMaxLines(0);
        body_->addWidget(line);
        body_->addSpacing(12);
        auto* scroll = new QScrollArea(this);
        // The content follows the width of the scroll area, so it can reflow instead of keeping
        // its own size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Without this the viewport and the content would paint their own background over the one
        // behind the flow.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        scroll->setWidget(content);
        outer->addWidget(scroll, 1);
        footer_ = outer;
        // The fade is applied to the scrolled content, not to the button below it.
        auth_view::fadeIn(content, 250ms);
    }
    // The layout belongs to the scrolled content widget, so a widget added here is reparented to
    // that content even if it was created with the step as parent.
    QVBoxLayout* body() const { return body_; }
    // The stretch must come after the last body widget: it takes the spare height and keeps the
    // fields together at the top.
    void finishBody() { body_->addStretch(1); }
    void setFooter(QWidget* button) { footer_->addWidget(button); }

private:
    QVBoxLayout* body_;
    QVBoxLayout* footer_;
};

// Step 1: the phone number and Send.
class RequestOtpStep : public StepShell {
public:
    // Texts are resolved through parent because the arguments of the base class are evaluated
    // before this widget exists. The phone controller is borrowed from the flow and must outlive
    // the step.
    RequestOtpStep(PhoneController* phone, std::function<void()> onRequest, QWidget* parent)
        : StepShell(ctx::tr2(parent, QStringLiteral("Reset Password"), QStringLiteral("إعادة تعيين كلمة المرور")),
                    ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور")),
                    ctx::tr2(parent, QStringLiteral("Enter your phone number and we'll send you a code to reset your password."),
                             QStringLiteral("أدخل رقم جوالك وسنرسل لك رمزًا لإعادة تعيين كلمة المرور.")),
                    parent),
          phone_(phone), onRequest_(std::move(onRequest)) {
        setObjectName(QStringLiteral("requestOtpStep"));
        body()->addWidget(new FieldTitle(ctx::tr2(parent, QStringLiteral("Phone number"), QStringLiteral("رقم الهاتف")), true, this));
        PhoneFieldView::Options options;
        options.decoration = outlinedInputDecoration(parent);
        // Enter follows the Send button's rule: a second request could void the code being typed.
        options.onSubmitted = [this] {
            if (canSend()) onRequest_();
        };
        field_ = new PhoneFieldView(phone_, options, this);
        field_->setObjectName(QStringLiteral("resetPhoneField"));
        body()->addWidget(field_);
        finishBody();
        send_ = primaryButton(ctx::tr2(parent, QStringLiteral("Send"), QStringLiteral("إرسال")), [this] { onRequest_(); },
                              "resetSend", this);
        setFooter(send_);
        // Connected after send_ is created, because refresh() uses that button. The country is
        // watched as well as the number: the same digits may be valid in one region and not in
        // another.
        connect(phone_, &PhoneController::numberChanged, this, [this] { refresh(); });
        connect(phone_, &PhoneController::countryChanged, this, [this] { refresh(); });
        refresh();
    }
    // The single rule for sending, used by both Enter and the button: no request is running and
    // the number is valid for the chosen region.
    bool canSend() const { return !busy_ && PhoneNumberRules::isValidNumber(phone_->nationalNumber(), phone_->regionCode()); }
    void setBusy(bool busy) {
        busy_ = busy;
        refresh();
    }
    PhoneFieldView* field() const { return field_; }

private:
    // Shows the loading mark and the enabled state from the same busy_ flag, so a running request
    // also blocks a second press.
    void refresh() {
        send_->setLoading(busy_);
        send_->setActionEnabled(canSend());
    }
    PhoneController* phone_;
    std::function<void()> onRequest_;
    PhoneFieldView* field_;
    AppActionButton* send_;
    bool busy_ = false;
};

// The resend link: tappable only while enabled; outline-variant (made readable) when disabled, primary when not.
class ResendLink : public KitText {
public:
    // Starts inactive and without text; the step that owns the link sets both in its refresh().
    ResendLink(std::function<void()> onTap, QWidget* parent) : KitText({}, TextRole::bodyMedium, parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("resendLink"));
        setWeight(600);
    }
    // The colour function captures the flag by value, so a change of state has to install a new
    // function rather than just repaint.
    void setActive(bool active) {
        active_ = active;
        setColor([active](const QWidget* w) {
            // The countdown is read while it runs: muted, but readable on the page.
            const ColorScheme& s = ctx::colorScheme(w);
            return active ? s.primary : WcagContrast::readableOn(s.outlineVariant, s.surface, 3.5);
        });
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    bool isActive() const { return active_; }

protected:
    // The tap counts on release, and a release outside the link does nothing, so a press can be
    // cancelled by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (active_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    bool active_ = false;
};

// Step 2: the 4-digit code, the resend countdown on the clock, and Verify.
class VerifyOtpStep : public StepShell {
public:
    // The constructor does not call refresh(). buildStep() calls setExpiry() right after it, and
    // that sets the link's text and the state of the button for the first time.
    VerifyOtpStep(TextController* pin, Clock& clock, std::function<void()> onVerify, std::function<void()> onResend,
                  QWidget* parent)
        : StepShell(ctx::tr2(parent, QStringLiteral("Security Verification"), QStringLiteral("التحقق الأمني")),
                    ctx::tr2(parent, QStringLiteral("Verification"), QStringLiteral("الأمني")),
                    ctx::tr2(parent, QStringLiteral("Please enter the 4-digit code to confirm your identity."),
                             QStringLiteral("الرجاء إدخال الرمز المكون من 4 أرقام لتأكيد هويتك.")),
                    parent),
          pin_(pin), clock_(clock), onVerify_(std::move(onVerify)), onResend_(std::move(onResend)) {
        setObjectName(QStringLiteral("verifyOtpStep"));
        AppOtpInput::Options options;
        options.activeColor = auth_view::accent();
        // The fourth digit submits by itself, without a press on Verify. The check stops a second
        // submission while one is being verified.
        options.onCompleted = [this](const QString&) {
            if (canSubmit()) onVerify_();
        };
        otp_ = new AppOtpInput(pin_, options, this);
        otp_->setObjectName(QStringLiteral("otpInput"));
        body()->addWidget(otp_);
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 8, 0, 0);
        row->setSpacing(0);
        row->addStretch(1);
        auto* question = new KitText(ctx::tr2(parent, QStringLiteral("Didn't receive the code? "), QStringLiteral("لم تستلم الرمز؟ ")),
                                     TextRole::bodyMedium, line);
        question->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        row->addWidget(question);
        resend_ = new ResendLink([this] { handleResendTap(); }, line);
        row->addWidget(resend_);
        row->addStretch(1);
        body()->addWidget(line);
        finishBody();
        verify_ = primaryButton(ctx::tr2(parent, QStringLiteral("Verify"), QStringLiteral("تحقق")), [this] { onVerify_(); },
                                "resetVerify", this);
        setFooter(verify_);
        connect(pin_, &TextController::changed, this, [this] { refresh(); });
    }
    // The timer goes first, before the widgets that a tick would update.
    ~VerifyOtpStep() override { timer_.reset(); }

    // Exactly four characters are needed; three or fewer leave Verify disabled.
    bool canSubmit() const { return !verifying_ && pin_->text().size() == 4; }
    // Both conditions matter: the countdown may end while a resend is still running, and the link
    // must then stay disabled.
    bool resendEnabled() const { return !resending_ && remaining_ <= 0; }
    int remaining() const { return remaining_; }

    // Both flags are set together, so a call that marks one request as running also clears the
    // other one.
    void setFlags(bool verifying, bool resending) {
        verifying_ = verifying;
        resending_ = resending;
        refresh();
    }
    // The server's expiry (or a change of it): the countdown starts again from it.
    void setExpiry(bool isOtpExp, const std::optional<QString>& otpExpTime) {
        // The old timer is dropped before the new value is computed, so two countdowns cannot run
        // at once. If nothing remains, no timer starts and the resend link is enabled straight
        // away, unless a resend is running.
        timer_.reset();
        remaining_ = otp_countdown::computeRemaining(isOtpExp, otpExpTime, clock_.now());
        if (remaining_ > 0) startTimer();
        refresh();
    }

private:
    void startTimer() {
        // The callback holds a QPointer instead of a bare pointer, so a tick that arrives after
        // the step is gone does nothing.
        timer_ = clock_.every(1s, [self = QPointer<VerifyOtpStep>(this)] {
            if (self) self->tick();
        });
    }
    // Counts down once a second. Starting from 3, the ticks give 2, 1 and 0; the tick that finds 1
    // takes the second branch, sets 0 and stops the timer, and refresh() then enables the link.
    void tick() {
        if (remaining_ > 1) {
            --remaining_;
        } else {
            remaining_ = 0;
            if (timer_) timer_->stop();  // stopped, not destroyed: its fire is running
        }
        refresh();
    }
    // Starts a local wait of 60 seconds before the request goes out. With remaining_ at 60 the
    // link is already disabled when onResend_() runs, so a quick second tap is refused at the top.
    // If the server then sends a different expiry, setExpiry() replaces this wait.
    void handleResendTap() {
        if (!resendEnabled()) return;
        timer_.reset();
        remaining_ = 60;
        startTimer();
        refresh();
        onResend_();
    }
    // The one place where the link and the button are drawn from the state, so each method that
    // changes a flag or the countdown ends up here.
    void refresh() {
        resend_->setText(otp_countdown::resendLabel(resending_, remaining_, ctx::isAr(this)));
        resend_->setActive(resendEnabled());
        verify_->setLoading(verifying_);
        verify_->setActionEnabled(canSubmit());
    }

    TextController* pin_;
    Clock& clock_;
    std::function<void()> onVerify_;
    std::function<void()> onResend_;
    AppOtpInput* otp_;
    ResendLink* resend_;
    AppActionButton* verify_;
    // Empty until a countdown starts. After a countdown ends the stopped timer stays here until
    // the next start, a new expiry or the destructor replaces or drops it.
    std::unique_ptr<ClockTimer> timer_;
    int remaining_ = 0;
    bool verifying_ = false;
    bool resending_ = false;
};

// The 18 px mark of a rule: a filled check circle in the success colour when met, an outlined
// circle in the outline-variant colour when not; a change pops the new mark in over 180 ms.
class RuleMark : public QWidget {
public:
    // The animation drives scale_ from 0 to 1 and repaints on each value. Qt's default curve is
    // linear, so halfway through the pop the 16 px circle is drawn 8 px wide.
    explicit RuleMark(QWidget* parent) : QWidget(parent), pop_(new QVariantAnimation(this)) {
        setFixedSize(18, 18);
        pop_->setStartValue(0.0);
        pop_->setEndValue(1.0);
        connect(pop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toDouble();
            update();
        });
    }
    void setSatisfied(bool satisfied) {
        // The rules are checked again on each keystroke; without this return an unchanged mark
        // would pop every time.
        if (satisfied == satisfied_) return;
        satisfied_ = satisfied;
        const auto duration = AppMotion::fromContext(this, 180ms);
        // With a zero duration or a hidden mark the pop is skipped, and the update below paints
        // the new mark at full size.
        if (duration.count() > 0 && isVisible()) {
            pop_->setDuration(static_cast<int>(duration.count()));
            pop_->start();
        }
        update();
    }
    bool satisfied() const { return satisfied_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre, so the scaling grows the mark outwards from its middle.
        p.translate(width() / 2.0, height() / 2.0);
        // The animated scale counts while the pop is running; otherwise the mark is drawn at full
        // size, whatever value scale_ was left with.
        const double s = pop_->state() == QAbstractAnimation::Running ? scale_ : 1.0;
        p.scale(s, s);
        // A 16 px circle in an 18 px widget leaves 1 px on each side for the smoothed edge.
        const QRectF circle(-8, -8, 16, 16);
        if (satisfied_) {
            p.setPen(Qt::NoPen);
            p.setBrush(ctx::colors(this).success);
            p.drawEllipse(circle);
            QPainterPath check;
            check.moveTo(-4, 0.2);
            check.lineTo(-1.2, 3);
            check.lineTo(4.2, -2.8);
            p.setPen(QPen(ctx::colors(this).onSuccess, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        } else {
            p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1.6));
            p.setBrush(Qt::NoBrush);
            // The inset is half the pen width. The radius becomes 7.2 and the 1.6 px stroke
            // reaches 0.8 further, to 8, so the outline is as large as the filled circle.
            p.drawEllipse(circle.adjusted(0.8, 0.8, -0.8, -0.8));
        }
    }

private:
    QVariantAnimation* pop_;
    double scale_ = 1.0;
    bool satisfied_ = false;
};

// Step 3: the new password twice, the mismatch hint, the four rules, and Send.
class SetNewPasswordStep : public StepShell {
public:
    // Both controllers belong to the flow, so the typed passwords survive a rebuild of the step.
    // The rows are created empty; the refresh() at the end fills in their labels and marks.
    SetNewPasswordStep(TextController* password, TextController* confirmation, std::function<void()> onSubmit,
                       QWidget* parent)
        : StepShell(ctx::tr2(parent, QStringLiteral("Set New Password"), QStringLiteral("تعيين كلمة مرور جديدة")),
                    ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("جديدة")),
                    ctx::tr2(parent, QStringLiteral("Create a strong password to secure your account."),
                             QStringLiteral("أنشئ كلمة مرور قوية لحماية حسابك.")),
                    parent),
          password_(password), confirmation_(confirmation), onSubmit_(std::move(onSubmit)) {
        setObjectName(QStringLiteral("setNewPasswordStep"));
        const QString pwLabel = ctx::tr2(parent, QStringLiteral("Password"), QStringLiteral("كلمة المرور"));
        body()->addWidget(new FieldTitle(pwLabel, true, this));
        AppInput::Options first;
        first.label = pwLabel;
        first.hint = ctx::tr2(parent, QStringLiteral("Enter your password"), QStringLiteral("أدخل كلمة المرور"));
        first.isNew = true;
        auto* pw = AppInput::password(password_, pwLabel, first, this);
        pw->setObjectName(QStringLiteral("newPassword"));
        body()->addWidget(pw);
        const QString confirmLabel = ctx::tr2(parent, QStringLiteral("Confirm Password"), QStringLiteral("تأكيد كلمة المرور"));
        body()->addSpacing(8);
        body()->addWidget(new FieldTitle(confirmLabel, true, this));
        AppInput::Options second;
        second.label = confirmLabel;
        second.hint = ctx::tr2(parent, QStringLiteral("Enter your confirm password"), QStringLiteral("أعد إدخال كلمة المرور"));
        second.isNew = true;
        auto* confirm = AppInput::password(confirmation_, confirmLabel, second, this);
        confirm->setObjectName(QStringLiteral("confirmPassword"));
        body()->addWidget(confirm);
        mismatch_ = new KitText({}, TextRole::bodySmall, this);
        mismatch_->setObjectName(QStringLiteral("mismatchHint"));
        mismatch_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        mismatch_->setMaxLines(0);
        body()->addWidget(mismatch_);
        body()->addSpacing(8);
        // The row count must match the size of marks_ and labels_, which refresh() fills by the
        // same index.
        for (std::size_t i = 0; i < 4; ++i) {
            auto* row = new QWidget(this);
            row->setObjectName(QStringLiteral("passwordRule%1").arg(i));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 2, 0, 2);
            layout->setSpacing(8);
            marks_[i] = new RuleMark(row);
            layout->addWidget(marks_[i], 0, Qt::AlignTop);
            labels_[i] = new KitText({}, TextRole::bodyMedium, row);
            labels_[i]->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
            labels_[i]->setMaxLines(0);
            layout->addWidget(labels_[i], 1);
            body()->addWidget(row);
        }
        finishBody();
        send_ = primaryButton(ctx::tr2(parent, QStringLiteral("Send"), QStringLiteral("إرسال")), [this] { onSubmit_(); },
                              "resetSetPassword", this);
        setFooter(send_);
        connect(password_, &TextController::changed, this, [this] { refresh(); });
        // A change in either field can make or break the match, so both lead to refresh().
        connect(confirmation_, &TextController::changed, this, [this] { refresh(); });
        refresh();
    }
    void setSubmitting(bool submitting) {
        submitting_ = submitting;
        refresh();
    }
    // The button needs all rules met and both entries matching. The flow sends just the new
    // password, so this is where the confirmation is enforced.
    bool canSend() const {
        return !submitting_ && password_rules::allPass(password_->text()) &&
               password_rules::confirmMatches(password_->text(), confirmation_->text());
    }

private:
    void refresh() {
        const bool arabic = ctx::isAr(this);
        const std::vector<PasswordRule> rules = password_rules::rulesFor(password_->text(), arabic);
        // The second bound protects the two arrays of four if rulesFor() returns more rules than
        // there are rows.
        for (std::size_t i = 0; i < rules.size() && i < 4; ++i) {
            labels_[i]->setText(rules[i].label);
            marks_[i]->setSatisfied(rules[i].satisfied);
        }
        const std::optional<QString> hint = password_rules::mismatchHint(password_->text(), confirmation_->text(), arabic);
        mismatch_->setText(hint.value_or(QString()));
        // The hint is hidden when there is no mismatch to report, so the empty label takes no
        // space in the layout.
        mismatch_->setVisible(hint.has_value());
        send_->setLoading(submitting_);
        send_->setActionEnabled(canSend());
    }

    TextController* password_;
    TextController* confirmation_;
    std::function<void()> onSubmit_;
    KitText* mismatch_;
    std::array<RuleMark*, 4> marks_{};
    std::array<KitText*, 4> labels_{};
    AppActionButton* send_;
    bool submitting_ = false;
};

}  // namespace

// Works with a null AuthBloc too: the steps can be shown, but the actions then send nothing. The
// clock is held by reference and must outlive the flow.
PasswordResetFlow::PasswordResetFlow(AuthBloc* auth, std::function<void()> onClose, Clock& clock, QWidget* parent)
    : QWidget(parent), auth_(auth), onClose_(std::move(onClose)), clock_(clock) {
    setObjectName(QStringLiteral("PasswordResetFlow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    switcher_ = new AuthSlideSwitcher(kStepOffset, this);
    column->addWidget(switcher_, 1);
    AppActionButton::Options back;
    back.style = AppButtonStyles::secondaryStyle();
    auto* backButton = back_ = new AppActionButton(ctx::tr2(parent, QStringLiteral("Back"), QStringLiteral("العودة")),
                                           [this] {
                                               if (onClose_) onClose_();
                                           },
                                           back, this);
    backButton->setObjectName(QStringLiteral("resetBack"));
    column->addWidget(backButton);
    if (auth_) {
        const IdentityResetState& reset = auth_->state().identityReset;
        // The present state is taken as the baseline before connecting, so a result left over from
        // an earlier reset is not handled as an answer to this one.
        lastFlow_ = reset.flow;
        isOtpExp_ = reset.isOtpExp;
        otpExpTime_ = reset.otpExpTime;
        connect(auth_, &BlocBase::stateChanged, this, [this] { onBlocState(); });
    }
    switcher_->setChild(buildStep(step_), true);
}

PasswordResetFlow::~PasswordResetFlow() = default;

void PasswordResetFlow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts and decorations are read when a step is built: a new language or theme builds the
    // step again over the same controllers.
    if (event->type() != QEvent::LayoutDirectionChange && event->type() != QEvent::PaletteChange) return;
    // The Back button lives outside the steps and is not built again, so its label is replaced
    // here.
    back_->setLabel(ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("العودة")));
    switcher_->setChild(buildStep(step_), movingForward_, false);
    // A newly built step starts idle. If a request is still running, its loading mark has to be
    // put back.
    setLoading(loadingKind_);
}

QWidget* PasswordResetFlow::currentStep() const { return switcher_->current(); }

// Creates a new step over the flow's controllers and wires its callbacks to the request methods.
// The switch has no default, so a compiler can warn when a Step value is added without a case.
QWidget* PasswordResetFlow::buildStep(Step step) {
    switch (step) {
        case Step::requestOtp: return new RequestOtpStep(&phoneCtrl_, [this] { requestOtp(); }, this);
        case Step::verifyOtp: {
            auto* verify = new VerifyOtpStep(&pinCtrl_, clock_, [this] { verifyOtp(); }, [this] { resendOtp(); }, this);
            // The expiry may have arrived before this step existed, so the stored values are
            // handed over at once. It also gives the step its first refresh().
            verify->setExpiry(isOtpExp_, otpExpTime_);
            return verify;
        }
        case Step::setNewPassword:
            return new SetNewPasswordStep(&newPwdCtrl_, &confirmPwdCtrl_, [this] { createPassword(); }, this);
    }
    return nullptr;
}

// lastAction_ is set before the event is added, because onState() needs it as soon as the first
// state arrives. The other three request methods keep the same order.
void PasswordResetFlow::requestOtp() {
    lastAction_ = LastAction::requestOtp;
    if (!auth_) return;
    SendOtpRequestParams params;
    params.phoneNumber = auth_view::internationalNumber(phoneCtrl_);
    params.type = QStringLiteral("login");
    params.locale = ctx::isAr(this) ? QStringLiteral("ar") : QStringLiteral("en");
    auth_->add(AuthRequestIdentityReset{params});
}

// The event carries no phone number. The step stays the same; a successful answer just clears the
// loading mark.
void PasswordResetFlow::resendOtp() {
    lastAction_ = LastAction::resendOtp;
    if (auth_) auth_->add(AuthResendOto{});
}

void PasswordResetFlow::verifyOtp() {
    lastAction_ = LastAction::verifyOtp;
    if (auth_) auth_->add(AuthVerifyOtp{pinCtrl_.text()});
}

void PasswordResetFlow::createPassword() {
    lastAction_ = LastAction::createPassword;
    if (auth_) auth_->add(AuthSetPassword{newPwdCtrl_.text()});
}

// Runs on each state change of the AuthBloc, including changes that have nothing to do with the
// reset, and so compares before it acts. auth_ is not tested because the call comes from its own
// signal.
void PasswordResetFlow::onBlocState() {
    const IdentityResetState& reset = auth_->state().identityReset;
    // The expiry is stored before the flow is handled. When one state brings both a new expiry and
    // a successful request, goTo() then builds the code step with the new countdown. If the code
    // step is already showing, it restarts its countdown here.
    if (reset.isOtpExp != isOtpExp_ || reset.otpExpTime != otpExpTime_) {
        isOtpExp_ = reset.isOtpExp;
        otpExpTime_ = reset.otpExpTime;
        if (auto* verify = dynamic_cast<VerifyOtpStep*>(currentStep())) verify->setExpiry(isOtpExp_, otpExpTime_);
    }
    // An unchanged flow stops here; otherwise an unrelated state change would flash the same
    // failure again or repeat a step change.
    if (reset.flow == lastFlow_) return;
    lastFlow_ = reset.flow;
    onState(reset.flow);
}

// Reads the flow together with lastAction_. For a first request, loading marks Send as busy, then
// loaded clears the mark and opens the code step.
void PasswordResetFlow::onState(const AuthFlow& flow) {
    switch (flow.kind) {
        case AuthFlow::Kind::idle: return;
        case AuthFlow::Kind::loading:
            switch (lastAction_) {
                case LastAction::requestOtp: setLoading(LoadingKind::requestOtp); return;
                case LastAction::resendOtp: setLoading(LoadingKind::resendOtp); return;
                case LastAction::verifyOtp: setLoading(LoadingKind::verifyOtp); return;
                case LastAction::createPassword: setLoading(LoadingKind::createPassword); return;
            }
            return;
        case AuthFlow::Kind::loaded:
            // Cleared before the switch, because goTo() applies loadingKind_ to the step it
            // builds, and that step should start idle.
            setLoading(LoadingKind::none);
            switch (lastAction_) {
                case LastAction::requestOtp: goTo(Step::verifyOtp); return;
                case LastAction::resendOtp: return;
                case LastAction::verifyOtp: goTo(Step::setNewPassword); return;
                case LastAction::createPassword: complete(); return;
            }
            return;
        case AuthFlow::Kind::failure: {
            // A failure without details becomes an empty one; its message is then expected to be
            // empty and no flash appears.
            const Failure failure = flow.failure.value_or(Failure{});
            const QString message = ctx::isAr(this) ? failure.ar : failure.en;
            setLoading(LoadingKind::none);
            // The number may have no account behind it: the code step opens anyway, silently.
            if (failure.statusCode == 401 && lastAction_ == LastAction::requestOtp) {
                goTo(Step::verifyOtp);
                return;
            }
            // The step and the typed text stay as they are, so the user can correct the input and
            // try again.
            if (!message.isEmpty()) AppFlash::show(this, AppFlashStatus::error, message);
            return;
        }
    }
}

// Keeps the kind for later rebuilds and applies it to the step on screen. One cast at most
// succeeds. A kind that belongs to another step clears this step's marks: requestOtp on the code
// step sets both of its flags to false.
void PasswordResetFlow::setLoading(LoadingKind kind) {
    loadingKind_ = kind;
    QWidget* step = currentStep();
    if (auto* request = dynamic_cast<RequestOtpStep*>(step)) request->setBusy(kind == LoadingKind::requestOtp);
    if (auto* verify = dynamic_cast<VerifyOtpStep*>(step))
        verify->setFlags(kind == LoadingKind::verifyOtp, kind == LoadingKind::resendOtp);
    if (auto* set = dynamic_cast<SetNewPasswordStep*>(step)) set->setSubmitting(kind == LoadingKind::createPassword);
}

// Moving to the present step does nothing, so its widgets and countdown are not restarted.
void PasswordResetFlow::goTo(Step target) {
    if (target == step_) return;
    // The direction follows the declared order of Step, so reordering the enum would change it. It
    // is stored because changeEvent() passes it on again when it rebuilds the step.
    movingForward_ = static_cast<int>(step_) < static_cast<int>(target);
    step_ = target;
    switcher_->setChild(buildStep(step_), movingForward_);
    // Relies on currentStep() already returning the step that was just handed to the switcher.
    setLoading(loadingKind_);
}

// The wide layout reports success in a flash and closes at once. The compact one waits for the
// user to press the button of a sheet, which then closes the flow.
void PasswordResetFlow::complete() {
    const QString done = ctx::tr2(this, QStringLiteral("Your password has been successfully reset!"),
                                  QStringLiteral("تم إعادة تعيين كلمة المرور بنجاح!"));
    if (ctx::isWide(this)) {
        // Shown before closing, since onClose_ may take away the widget that the flash needs as
        // its context.
        AppFlash::show(this, AppFlashStatus::success, done);
        if (onClose_) onClose_();
        return;
    }
    showSuccessSheet();
}

void PasswordResetFlow::showSuccessSheet() {
    // The sheet outlives the flow when closing pops the page: it keeps its own copy of the callback.
    std::function<void()> onClose = onClose_;
    // Created without a parent, so the flow does not own it. It has to be handed to
    // AppModal::sheet() or deleted, as the coroutine below does.
    auto* sheet = new AppSuccessSheet(
        ctx::tr2(this, QStringLiteral("Your password has been successfully reset!"),
                 QStringLiteral("تم إعادة تعيين كلمة المرور بنجاح!")),
        ctx::tr2(this,
                 QStringLiteral("You can now sign in with your new password. If you encounter any issues, please contact support."),
                 QStringLiteral("يمكنك الآن تسجيل الدخول بكلمة المرور الجديدة. إذا واجهت أي مشكلة، يرجى التواصل مع الدعم.")),
        ctx::tr2(this, QStringLiteral("Back to Login"), QStringLiteral("العودة لتسجيل الدخول")), {}, {}, nullptr);
    sheet->setObjectName(QStringLiteral("resetSuccessSheet"));
    QPointer<AppSuccessSheet> guard(sheet);
    // Captures the guarded sheet and the copied callback but not this. The sheet is popped first,
    // and the callback then closes the flow beneath it.
    sheet->button()->setOnPressed([guard, onClose] {
        if (guard) ctx::safePop(guard);
        if (onClose) onClose();
    });
    SheetModalOptions options;
    // Dismissal and dragging are turned off so that the user leaves through the button, which is
    // what calls onClose.
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine frame while captures would die with the temporary lambda. If the
    // flow is already gone, the sheet has no owner and is deleted here.
    detached([](QPointer<QWidget> context, QWidget* content, SheetModalOptions o) -> QCoro::Task<> {
        if (context) co_await AppModal::sheet(context, content, o);
        else delete content;
    }(this, sheet, options));
}
