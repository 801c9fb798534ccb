/*
 * Offers one entry that is either an email field or a phone field, stacked so that one shows at a
 * time. Each controller's change signal is watched: a leading digit or plus in the email text
 * switches to phone, and an emptied number switches back. phoneMode_ tells each handler whether
 * its field is the current one, so changes to the other controller are ignored.
 */
#include "ui_kit/widgets/inputs/identifier_input_field.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTimer>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/phone_field_view.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {
// Moves the focus after the current frame, unless the widget already has it or is gone.
void focusLater(QWidget* target) {
    // The wait lets the page switch and the running signal finish before focus moves.
    QTimer::singleShot(0, target, [t = QPointer<QWidget>(target)] {
        if (t && !t->hasFocus()) t->setFocus(Qt::OtherFocusReason);
    });
}
}  // namespace

// startInPhoneMode decides the first page when given; otherwise phone is chosen only if the email
// is empty and a number exists. Both controllers are read right here, so neither may be null.
IdentifierInputField::IdentifierInputField(TextController* email, PhoneController* phone, Options options,
                                           QWidget* parent)
    : QWidget(parent), email_(email), phone_(phone), options_(std::move(options)),
      phoneMode_(options_.startInPhoneMode.value_or(email->isEmpty() && !phone->nationalNumber().isEmpty())) {
    setObjectName(QStringLiteral("identifierInputField"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    AppInput::Options e;
    e.hint = ctx::tr2(this, QStringLiteral("Enter your email or Phone number"),
                      QStringLiteral("أدخل بريدك الإلكتروني أو رقم الجوال"));
    e.textInputAction = TextInputAction::next;
    e.decoration = options_.decoration;
    // Drops the text argument, as the shared callback takes none, and looks the callback up at the
    // time of the submit.
    e.onSubmitted = [this](const QString&) {
        if (options_.onSubmitted) options_.onSubmitted();
    };
    emailInput_ = AppInput::email(
        email_, ctx::tr2(this, QStringLiteral("Email or Phone number"), QStringLiteral("البريد الإلكتروني أو رقم الجوال")),
        e, this);
    PhoneFieldView::Options p;
    p.onSubmitted = [this] {
        if (options_.onSubmitted) options_.onSubmitted();
    };
    p.decoration = options_.decoration;
    phoneField_ = new PhoneFieldView(phone_, p, this);
    stack_->addWidget(emailInput_);
    stack_->addWidget(phoneField_);
    connect(email_, &TextController::changed, this, [this](const QString& t) { emailChanged(t); });
    connect(phone_, &PhoneController::numberChanged, this, [this](const QString& n) { numberChanged(n); });
    show(phoneMode_);
}

// Sets mode and page together but does not call onModeChanged, so the constructor's first choice
// is not announced as a change.
void IdentifierInputField::show(bool phone) {
    phoneMode_ = phone;
    // The cast gives both branches of the conditional one common pointer type.
    stack_->setCurrentWidget(phone ? static_cast<QWidget*>(phoneField_) : emailInput_);
}

void IdentifierInputField::emailChanged(const QString& text) {
    if (phoneMode_) return;
    // Only the first character counts: "5" and "+9" switch to phone, while "a5" stays an email.
    static const QRegularExpression startsLikeANumber(QStringLiteral("^[\\d+]"));
    if (text.isEmpty() || !startsLikeANumber.match(text).hasMatch()) return;
    // The mode changes before the number is set, so code that reacts to the new number already
    // finds phone mode on.
    show(true);
    phone_->setNationalNumber(text);
    if (options_.onModeChanged) options_.onModeChanged(IdentifierType::phone);
    focusLater(phoneField_->lineEdit());
}

void IdentifierInputField::numberChanged(const QString& number) {
    // Goes back once the last digit is deleted. An empty number reported while email is shown
    // changes nothing.
    if (!phoneMode_ || !number.isEmpty()) return;
    show(false);
    if (options_.onModeChanged) options_.onModeChanged(IdentifierType::email);
    focusLater(emailInput_->editor());
}
