/*
 * Shows a country button and a number edit in one framed box, with an error line below. The
 * controller holds the value: typing, on-screen keys and the country picker write to it, and its
 * signals bring the edit and the button label up to date. Validation reads the number and region
 * from the controller too. On-screen keys are accepted only while attached_ is set, which follows
 * the edit's focus when that keyboard is in use.
 */
#include "ui_kit/widgets/inputs/phone_field_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/country_picker_popup.h"
#include "ui_kit/widgets/inputs/framed_field_box.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

PhoneFieldView::PhoneFieldView(PhoneController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
    setObjectName(QStringLiteral("phoneFieldView"));
    // Stays left to right inside a right-to-left window, so the country code comes before the
    // number.
    setLayoutDirection(Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    box_ = new FramedFieldBox(options_.decoration.value_or(InputDecoration{}), this);
    box_->setMinimumHeight(48);
    column->addWidget(box_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);
    country_ = new QPushButton(box_);
    country_->setObjectName(QStringLiteral("phoneCountry"));
    country_->setFlat(true);
    country_->setCursor(Qt::PointingHandCursor);
    country_->setFont(ctx::textTheme(this)[TextRole::bodyLarge].toFont());
    country_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 4px; color: %1; }")
                                .arg(ctx::colorScheme(this).onSurface.name()));
    row->addWidget(country_);
    line_ = new BareLineEdit({.role = TextRole::bodyLarge, .textColor = {}, .hintColor = {}, .cursorColor = {}}, box_);
    line_->setObjectName(QStringLiteral("phoneNumber"));
    line_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    line_->setText(controller_->nationalNumber());
    row->addWidget(line_, 1);
    error_ = new KitText(QString(), TextRole::bodySmall, this);
    error_->setObjectName(QStringLiteral("phoneError"));
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error_->hide();
    column->addWidget(error_);

    connect(country_, &QPushButton::clicked, this, [this] { openCountryPicker(); });
    // The text goes to the controller first because validate() reads the number from there.
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
        interacted_ = true;
        controller_->setNationalNumber(t);
        validate();
    });
    // After typing, the edit already holds this text. Skipping the equal setText() keeps the
    // cursor from jumping to the end during an edit in the middle.
    connect(controller_, &PhoneController::numberChanged, this, [this](const QString& n) {
        if (line_->text() != n) line_->setText(n);
    });
    // Validity depends on the region, so the number is checked again, but only once the user has
    // entered something. A prefilled number shows no error merely because the country changed.
    connect(controller_, &PhoneController::countryChanged, this, [this] {
        showCountry();
        if (interacted_) validate();
    });
    connect(line_, &QLineEdit::returnPressed, this, [this] {
        if (options_.onSubmitted) options_.onSubmitted();
    });
    connect(line_, &BareLineEdit::focusChanged, this, [this](bool f) { focusChanged(f); });
    showCountry();
}

PhoneFieldView::~PhoneFieldView() { attached_ = false; }

void PhoneFieldView::showCountry() {
    const PhoneCountry c = PhoneNumberRules::country(controller_->regionCode());
    country_->setText(QStringLiteral("%1 +%2").arg(c.flag()).arg(c.dialCode));
}

void PhoneFieldView::openCountryPicker() {
    // Created on first use and then kept. The choice travels through the controller, whose
    // countryChanged updates the button, and focus moves on to the number.
    if (!picker_)
        picker_ = new CountryPickerPopup(window(), [this](const QString& region) {
            controller_->setRegionCode(region);
            line_->setFocus(Qt::OtherFocusReason);
        });
    picker_->openBelow(box_);
}

void PhoneFieldView::focusChanged(bool focused) {
    box_->setFocused(focused);
    // A value set in the options overrides what useOnscreenKeyboard() reports.
    const bool keyboard = options_.onscreenKeyboard.value_or(useOnscreenKeyboard(this));
    if (!keyboard) return;
    // Attaching opens the keyboard in its numeric layout; detaching leaves it open.
    if (focused && !attached_) {
        // Set before the host is looked up, so the field counts as attached even when the window
        // has none.
        attached_ = true;
        if (auto* host = window()->findChild<OnscreenKeyboardHost*>())
            host->onFieldFocusChanged(line_, true, QStringLiteral("numeric"));
    } else if (!focused && attached_) {
        attached_ = false;
    }
}

// Accepts a single digit from 0 to 9 and ignores any other key, "+" included. The digit goes to
// the end of the number wherever the cursor stands: "51" and then "2" give "512", which
// numberChanged puts into the edit.
void PhoneFieldView::onscreenText(const QString& key) {
    if (!attached_) return;
    if (key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9')) {
        interacted_ = true;
        controller_->setNationalNumber(controller_->nationalNumber() + key);
    }
}

// Backspace removes the last digit, not the one before the cursor: "512" becomes "51". An empty
// number is left alone.
void PhoneFieldView::onscreenAction(const QString& action) {
    if (!attached_) return;
    if (action == QLatin1String("backspace")) {
        QString n = controller_->nationalNumber();
        if (!n.isEmpty()) {
            n.chop(1);
            controller_->setNationalNumber(n);
        }
    } else if (action == QLatin1String("enter")) {
        if (options_.onSubmitted) options_.onSubmitted();
        line_->clearFocus();
        // Detaches even if the edit had no focus to lose. If clearFocus() has already reported the
        // loss, attached_ is false and this repeat changes nothing more.
        focusChanged(false);
    }
}

// An empty or blank number is not an error, so this check alone does not make the field mandatory.
// Trimming applies to the check only; the controller keeps the text as entered.
std::optional<QString> PhoneFieldView::errorMessage() const {
    const QString n = controller_->nationalNumber().trimmed();
    if (n.isEmpty() || PhoneNumberRules::isValidMobile(n, controller_->regionCode())) return std::nullopt;
    return QStringLiteral("Invalid mobile phone number");
}

// Refreshes the error line and the box's frame together, so a number that has become valid clears
// both.
bool PhoneFieldView::validate() {
    const std::optional<QString> m = errorMessage();
    error_->setText(m.value_or(QString()));
    error_->setVisible(m.has_value());
    box_->setError(m.has_value());
    return !m;
}

// Tests the explicit hide rather than actual visibility, so the message is still returned while a
// parent is hidden.
QString PhoneFieldView::shownError() const { return error_->isHidden() ? QString() : error_->text(); }
