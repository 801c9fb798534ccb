/*
 * Lays out the code entry, the resend area and the send button, and derives their state from the
 * resend status, the seconds left, the submitting flag and the code typed. Changes to these go
 * through render(), which pushes the whole state into the widgets. The link and the button only
 * call the host's callbacks; the host answers through setResendStatus() and setSubmitting(). A
 * change of status to sent starts a one-second timer that counts down until the resend link
 * returns.
 */
#include "ui_kit/widgets/inputs/otp_modal.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/theme_follower.h"

OtpModal::OtpModal(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)),
      controller_(std::make_unique<TextController>()) {
    setObjectName(QStringLiteral("otpModal"));
    // Decided once: an explicit option wins, otherwise the parent's window must be at least 920
    // wide, and no parent means narrow. Later resizes do not switch the layout.
    wide_ = options_.wide.value_or(parent && parent->window()->width() >= 920);
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, wide_ ? 28 : 0, 28, 28);
    column->setSpacing(0);
    if (wide_) {
        title_ = new KitText({}, TextRole::titleSmall, this);
        title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(title_);
    }
    column->addSpacing(10);
    auto* instruction = instruction_ = new KitText({}, TextRole::bodyMedium, this);
    instruction->setObjectName(QStringLiteral("otpInstruction"));
    instruction->setMaxLines(0);
    instruction->setLineHeight(2);
    instruction->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    instruction->setAlignment(wide_ ? (Qt::AlignHCenter | Qt::AlignVCenter) : (Qt::AlignLeading | Qt::AlignVCenter));
    if (wide_) {
        // The side inset is 5% of the screen width, capped at 40 below: a screen 600 wide gives
        // 30, while 1280 gives 64 and is cut to 40.
        const double side = (screen() ? screen()->geometry().width() : 1280) * 0.05;
        auto* holder = new QWidget(this);
        auto* l = new QVBoxLayout(holder);
        l->setContentsMargins(int(std::min(side, 40.0)), 0, int(std::min(side, 40.0)), 0);
        l->addWidget(instruction);
        column->addWidget(holder);
    } else {
        column->addWidget(instruction);
    }
    column->addSpacing(wide_ ? 25 : 70);
    AppOtpInput::Options otp;
    otp.length = options_.length;
    otp.enabled = !options_.isSubmitting;
    otp.onChanged = [this](const QString&) { render(); };
    input_ = new AppOtpInput(controller_.get(), otp, this);
    input_->setMaximumWidth(360);
    column->addWidget(input_, 0, Qt::AlignHCenter);
    // The modal is 520 wide with margins of 28 on each side, which leaves 464. The minimum is
    // therefore 360, equal to the maximum, and the input's width is fixed.
    input_->setMinimumWidth(std::min(360, 520 - 56));
    column->addSpacing(10);

    sending_ = new KitText({}, TextRole::bodySmall, this);
    sending_->setObjectName(QStringLiteral("otpSending"));
    sending_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    resendLink_ = new AppTextLink({},
                                  [this] {
                                      if (options_.onResend) options_.onResend();
                                  },
                                  AppTextLink::Options{.color = {}, .icon = {}, .size = AppTextLinkSize::small, .weight = AppTextLinkWeight::thick}, this);
    resendLink_->setObjectName(QStringLiteral("otpResend"));
    countdown_ = new QWidget(this);
    auto* cd = new QHBoxLayout(countdown_);
    cd->setContentsMargins(0, 0, 0, 0);
    cd->setSpacing(0);
    countdownLead_ = new KitText({}, TextRole::bodySmall, countdown_);
    countdownLead_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    countdownTime_ = new KitText(QString(), TextRole::bodySmall, countdown_);
    countdownTime_->setObjectName(QStringLiteral("otpCountdown"));
    countdownTime_->setWeight(600);
    countdownTime_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    cd->addWidget(countdownLead_);
    cd->addWidget(countdownTime_);
    column->addWidget(sending_, 0, Qt::AlignHCenter);
    column->addWidget(resendLink_, 0, Qt::AlignHCenter);
    column->addWidget(countdown_, 0, Qt::AlignHCenter);

    column->addSpacing(wide_ ? 20 : 50);
    send_ = new AppActionButton({},
                                [this] {
                                    if (options_.onSubmit) options_.onSubmit(controller_->text());
                                },
                                AppActionButton::Options{.icon = {}, .filled = true, .style = AppButtonStyles::primaryStyle(), .isLoading = false, .enabled = true, .iconColor = {}}, this);
    send_->setObjectName(QStringLiteral("otpSend"));
    column->addWidget(send_);
    if (!wide_) column->addSpacing(50);
    const OtpResendStatus first = options_.resendStatus;
    // Going back to idle first lets setResendStatus() apply any other starting status as an
    // ordinary change. An initial sent is stored directly instead, so secondsLeft_ stays 0 and the
    // link shows rather than the countdown.
    options_.resendStatus = OtpResendStatus::idle;
    if (first == OtpResendStatus::sent) options_.resendStatus = first;  // opening never starts the countdown
    else setResendStatus(first);
    // Installed last because retranslate() and the render() it ends with write to the children
    // built above.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void OtpModal::retranslate() {
    // The title exists only in the wide layout.
    if (title_) title_->setText(ctx::tr2(this, QStringLiteral("OTP Verification"), QStringLiteral("التحقق من رمز OTP")));
    instruction_->setText(ctx::tr2(this, QStringLiteral("Enter the OTP sent to the customer mobile no. to complete the order"),
                                   QStringLiteral("أدخل رمز OTP المرسل إلى رقم هاتف العميل لإتمام الطلب")));
    sending_->setText(ctx::tr2(this, QStringLiteral("sending ..."), QStringLiteral("جاري الإرسال ...")));
    resendLink_->setLabel(ctx::tr2(this, QStringLiteral("Resend"), QStringLiteral("إعادة الإرسال")));
    countdownLead_->setText(ctx::tr2(this, QStringLiteral("Resend Code in "), QStringLiteral("إعادة إرسال الرمز خلال ")));
    send_->setLabel(ctx::tr2(this, QStringLiteral("Send OTP"), QStringLiteral("إرسال الرمز")));
    render();
}

// Defined here because the header only forward-declares the types its unique_ptrs own. The timer
// goes first, before the child widgets that tick() updates are destroyed.
OtpModal::~OtpModal() { timer_.reset(); }

// Only the seconds are padded, so 65 gives "1:05". Minutes are not split into hours: 3600 gives
// "60:00".
QString OtpModal::formatSeconds(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Only a change into sent starts the countdown. Repeating sent leaves a running one alone, so a
// second resend has to pass through another status, such as sending, to restart it. The other
// statuses do not stop the timer.
void OtpModal::setResendStatus(OtpResendStatus status) {
    const bool restart = status != options_.resendStatus && status == OtpResendStatus::sent;
    options_.resendStatus = status;
    if (restart) {
        timer_.reset();
        secondsLeft_ = options_.resendSeconds;
        timer_ = widgetClock(this, options_.clock).every(std::chrono::seconds(1), [this] { tick(); });
    }
    render();
}

// Ticks take 120 down to 0, where render() brings the link back; the tick after that finds nothing
// left and ends the timer.
void OtpModal::tick() {
    if (secondsLeft_ <= 0) {
        timer_.reset();
        return;
    }
    --secondsLeft_;
    render();
}

void OtpModal::setSubmitting(bool submitting) {
    options_.isSubmitting = submitting;
    render();
}

bool OtpModal::sendEnabled() const {
    return controller_->text().size() == options_.length && !options_.isSubmitting;
}

// Uses the same precedence as render(): sending, then the link, then the countdown. The two must
// be changed together.
QString OtpModal::resendText() const {
    if (options_.resendStatus == OtpResendStatus::sending) return sending_->text();
    if (secondsLeft_ <= 0) return resendLink_->label();
    return countdownLead_->text() + countdownTime_->text();
}

// Exactly one of the three resend widgets is set visible. Sending hides the countdown even with
// seconds left, but the timer keeps running, so if failed follows, the countdown reappears with
// fewer seconds.
void OtpModal::render() {
    const bool sending = options_.resendStatus == OtpResendStatus::sending;
    sending_->setVisible(sending);
    resendLink_->setVisible(!sending && secondsLeft_ <= 0);
    countdown_->setVisible(!sending && secondsLeft_ > 0);
    countdownTime_->setText(formatSeconds(secondsLeft_));
    input_->setEnabledInput(!options_.isSubmitting);
    send_->setLoading(options_.isSubmitting);
    send_->setActionEnabled(sendEnabled());
}

// The narrow layout paints no background of its own, so whatever lies behind the modal shows
// through.
void OtpModal::paintEvent(QPaintEvent*) {
    if (!wide_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ctx::colorScheme(this).surface);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}
