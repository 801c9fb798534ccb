/*
 * Exercises an identifier field that switches between e-mail and phone entry, and the phone field
 * on its own. Most tests send key and mouse events to the inner widgets, then read the result from
 * the controllers, the recorded mode changes or the shown error. The phone controller is the
 * shared state: typing changes its number, picking a country changes its region, and a change made
 * on it directly reaches the view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/country_picker_popup.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/phone_field_view.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

// Keeps the window, both controllers and a log of mode changes together. The field is null until
// build runs, and it belongs to the window as its child.
struct Fixture {
    QWidget window;
    TextController email;
    PhoneController phone{QStringLiteral("SA")};
    QList<IdentifierType> modes;
    IdentifierInputField* field = nullptr;
    // Separate from construction so that a test can fill the controllers first. The callback
    // captures this, so a fixture must not be copied or moved once it is built.
    void build() {
        field = new IdentifierInputField(&email, &phone, {.onModeChanged = [this](IdentifierType t) { modes << t; }},
                                         &window);
        window.resize(420, 120);
        field->resize(400, 80);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

TEST(IdentifierInputFieldTest, ADigitFirstSwitchesToPhoneAndEmptyingSwitchesBack) {
    Fixture f;
    f.build();
    EXPECT_FALSE(f.field->isPhoneMode());
    f.field->emailInput()->lineEdit()->setFocus();
    // The digit is typed into the e-mail input, and the switch carries it over, so the controller
    // and the phone input both hold "0" afterwards.
    QTest::keyClicks(f.field->emailInput()->lineEdit(), QStringLiteral("0"));
    EXPECT_TRUE(f.field->isPhoneMode());
    EXPECT_EQ(f.phone.nationalNumber(), QStringLiteral("0"));
    EXPECT_EQ(f.field->phoneField()->lineEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(f.modes, QList<IdentifierType>{IdentifierType::phone});
    // Lets pending events run before the focus is checked, so the focus may also move after the
    // key press has been handled.
    QApplication::processEvents();
    EXPECT_TRUE(f.field->phoneField()->lineEdit()->hasFocus());

    // The number goes from "0" to "05", back to "0" and then to empty. The field stays in phone
    // mode until the last digit is gone.
    QTest::keyClicks(f.field->phoneField()->lineEdit(), QStringLiteral("5"));
    QTest::keyClick(f.field->phoneField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(f.field->isPhoneMode());
    QTest::keyClick(f.field->phoneField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(f.field->isPhoneMode());
    EXPECT_EQ(f.modes, (QList<IdentifierType>{IdentifierType::phone, IdentifierType::email}));
    EXPECT_EQ(f.email.text(), QStringLiteral("0"));  // the e-mail text is kept
    QApplication::processEvents();
    EXPECT_TRUE(f.field->emailInput()->lineEdit()->hasFocus());
}

TEST(IdentifierInputFieldTest, PlusSwitchesALetterDoesNotAndAStoredNumberStartsInPhone) {
    // The first character decides: "+9" starts like a phone number, while in "s0" the digit comes
    // after a letter and the field stays with e-mail.
    for (const auto& [typed, phone] : {std::pair{"+9", true}, std::pair{"s0", false}}) {
        Fixture f;
        f.build();
        QTest::keyClicks(f.field->emailInput()->lineEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(f.field->isPhoneMode(), phone) << typed;
    }
    Fixture stored;
    // Set before build, so the field finds the number while it is being constructed. Starting in
    // phone mode is no change, so the log stays empty.
    stored.phone.setNationalNumber(QStringLiteral("501234567"));
    stored.build();
    EXPECT_TRUE(stored.field->isPhoneMode());
    EXPECT_TRUE(stored.modes.isEmpty());
}

TEST(PhoneFieldViewTest, ChecksAMobileNumberOfTheCountryOnceTouched) {
    EXPECT_TRUE(PhoneNumberRules::isValidMobile(QStringLiteral("501234567"), QStringLiteral("SA")));
    // The same number as above with its leading 0, which is accepted as well.
    EXPECT_TRUE(PhoneNumberRules::isValidMobile(QStringLiteral("0501234567"), QStringLiteral("SA")));
    EXPECT_FALSE(PhoneNumberRules::isValidMobile(QStringLiteral("112345678"), QStringLiteral("SA")));  // landline
    EXPECT_FALSE(PhoneNumberRules::isValidMobile(QStringLiteral("12"), QStringLiteral("SA")));
    EXPECT_EQ(PhoneNumberRules::country(QStringLiteral("SA")).dialCode, 966);
    EXPECT_EQ(PhoneNumberRules::country(QStringLiteral("SA")).flag(), QString::fromUtf8("\xF0\x9F\x87\xB8\xF0\x9F\x87\xA6"));

    PhoneController phone(QStringLiteral("SA"));
    int submitted = 0;
    PhoneFieldView view(&phone, {.onSubmitted = [&] { ++submitted; }});
    view.show();
    EXPECT_TRUE(view.validate());  // empty passes
    EXPECT_EQ(view.layoutDirection(), Qt::LeftToRight);
    // Only the end of the text is compared, so the test does not depend on what stands before the
    // dial code.
    EXPECT_TRUE(view.countryButton()->text().endsWith(QStringLiteral("+966")));
    // The error appears from typing alone, without a call to validate.
    QTest::keyClicks(view.lineEdit(), QStringLiteral("1234"));
    EXPECT_EQ(view.shownError(), QStringLiteral("Invalid mobile phone number"));
    view.lineEdit()->clear();
    QTest::keyClicks(view.lineEdit(), QStringLiteral("501234567"));
    EXPECT_TRUE(view.shownError().isEmpty());
    QTest::keyClick(view.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    // A Saudi mobile number is no Egyptian one.
    phone.setRegionCode(QStringLiteral("EG"));
    // The number is still the same; the new region alone makes the view check it again and update
    // its dial code.
    EXPECT_EQ(view.shownError(), QStringLiteral("Invalid mobile phone number"));
    EXPECT_TRUE(view.countryButton()->text().endsWith(QStringLiteral("+20")));
}

TEST(PhoneFieldViewTest, CountryListPicksInsideTheWindow) {
    QWidget window;
    window.resize(500, 600);
    PhoneController phone(QStringLiteral("SA"));
    auto* view = new PhoneFieldView(&phone, {}, &window);
    view->setGeometry(10, 10, 400, 60);
    window.show();
    QTest::mouseClick(view->countryButton(), Qt::LeftButton);
    CountryPickerPopup* picker = view->countryPicker();
    // The list exists once the button has been clicked; a null here ends the test before the
    // pointer is used.
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The list is a child of the window that holds the field, not a top-level window of its own.
    EXPECT_EQ(picker->parentWidget(), &window);
    QTest::keyClicks(picker->filter(), QStringLiteral("Egypt"));
    // Stops unless the filter leaves exactly one row, because the next line takes row 0 as Egypt.
    ASSERT_EQ(picker->list()->count(), 1);
    QListWidgetItem* egypt = picker->list()->item(0);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                      picker->list()->visualItemRect(egypt).center());
    EXPECT_EQ(phone.regionCode(), QStringLiteral("EG"));
    EXPECT_FALSE(picker->isVisible());
}

TEST(PhoneFieldViewTest, OnscreenKeysWhileAttached) {
    QWidget window;
    PhoneController phone(QStringLiteral("SA"));
    int submitted = 0;
    auto* view = new PhoneFieldView(&phone, {.onSubmitted = [&] { ++submitted; }, .onscreenKeyboard = true}, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    // The input has no focus yet, so the view is not attached and the key is dropped.
    view->onscreenText(QStringLiteral("5"));
    EXPECT_TRUE(phone.nationalNumber().isEmpty());  // not attached yet
    view->lineEdit()->setFocus();
    ASSERT_TRUE(view->isAttached());
    view->onscreenAction(QStringLiteral("backspace"));  // empty: nothing
    // Of these keys only the single digits are taken. "x" is refused, and "12" is dropped whole
    // instead of adding a digit, which leaves "50".
    for (const char* key : {"5", "x", "0", "12"}) view->onscreenText(QString::fromLatin1(key));
    EXPECT_EQ(phone.nationalNumber(), QStringLiteral("50"));
    view->onscreenAction(QStringLiteral("backspace"));
    EXPECT_EQ(phone.nationalNumber(), QStringLiteral("5"));
    // Enter submits and also gives up the focus, which detaches the view from the on-screen keys.
    view->onscreenAction(QStringLiteral("enter"));
    EXPECT_EQ(submitted, 1);
    EXPECT_FALSE(view->lineEdit()->hasFocus());
    EXPECT_FALSE(view->isAttached());
}

}  // namespace
