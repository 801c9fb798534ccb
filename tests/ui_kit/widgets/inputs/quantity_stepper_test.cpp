/*
 * Drives a QuantityStepper with simulated clicks and key presses, then checks the values it
 * reports, the text in its field and the state of its two buttons. Most tests go through Owner,
 * which records a report and hands the value straight back with setValue, so a tap runs from
 * button to callback to setValue before the click returns. The later tests build the stepper
 * directly, once under a themed window to follow a theme switch and once alone to read its sizes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/quantity_stepper.h"
#include "ui_kit/widgets/inputs/step_button.h"

namespace {

// An owner that holds the value and gives it back, as a rebuild would.
struct Owner {
    QList<int> reports;
    std::unique_ptr<QuantityStepper> stepper;
    Owner(int value, int max) {
        // The callback captures this Owner's address, so an Owner has to stay where it was built.
        // It also uses stepper, which is still null while the stepper's own constructor runs.
        stepper = std::make_unique<QuantityStepper>(QuantityStepper::Options{
            .max = max, .value = value, .onChanged = [this](int v) {
                reports << v;
                // Runs inside the stepper's own report. If setValue reported in turn, this would
                // recurse and the exact lists the tests compare would not hold.
                stepper->setValue(v);
            }});
        stepper->show();
    }
};

TEST(QuantityStepperTest, ButtonsClampToOneAndMax) {
    Owner o(1, 3);
    EXPECT_TRUE(o.stepper->minusDisabled());
    QTest::mouseClick(o.stepper->minusButton(), Qt::LeftButton);
    EXPECT_TRUE(o.reports.isEmpty());
    // From 1 the two clicks give 2 and 3; 3 is the maximum, so the next click adds no report.
    QTest::mouseClick(o.stepper->plusButton(), Qt::LeftButton);
    QTest::mouseClick(o.stepper->plusButton(), Qt::LeftButton);
    EXPECT_EQ(o.reports, (QList<int>{2, 3}));
    EXPECT_TRUE(o.stepper->plusDisabled());
    QTest::mouseClick(o.stepper->plusButton(), Qt::LeftButton);
    EXPECT_EQ(o.reports.size(), 2);
    EXPECT_EQ(o.stepper->field()->text(), QStringLiteral("3"));
}

// The owner gives a tapped value back from inside the button's release: the tapped button lives
// on through its own release (it was deleted there, and the event's delivery then read it).
TEST(QuantityStepperTest, ATapWhoseValueComesBackKeepsTheTappedButton) {
    Owner o(2, 3);
    // A QPointer turns null when its object is deleted, which is how the later check notices a
    // button that was replaced.
    const QPointer<StepButton> plus = o.stepper->plusButton();
    const QPointer<StepButton> minus = o.stepper->minusButton();
    QTest::mouseClick(plus, Qt::LeftButton);
    QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_EQ(o.reports, (QList<int>{3, 2}));
    EXPECT_TRUE(plus && minus);
    EXPECT_EQ(o.stepper->plusButton(), plus.data());
    EXPECT_FALSE(o.stepper->plusDisabled());
}

TEST(QuantityStepperTest, TypedNumbersCommitClampedAndSubmitRewrites) {
    Owner o(1, 50);
    QLineEdit* f = o.stepper->field();
    f->setFocus();
    // With the old text selected, the first typed key replaces it instead of adding to it.
    f->selectAll();
    QTest::keyClicks(f, QStringLiteral("0"));
    EXPECT_TRUE(o.reports.isEmpty());  // clamps to 1, the current value
    EXPECT_EQ(f->text(), QStringLiteral("0"));
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(f->text(), QStringLiteral("1"));

    f->selectAll();
    // The first key makes 9, which is within 1 to 50 and is reported; the second makes 99, which
    // is clamped to 50.
    QTest::keyClicks(f, QStringLiteral("99"));
    EXPECT_EQ(o.reports, (QList<int>{9, 50}));  // the owner's new value replaces the text
    EXPECT_EQ(f->text(), QStringLiteral("50"));

    // An emptied field submits as 1, the lowest value. The held value was 50, so this counts as a
    // change and is reported.
    f->clear();
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(o.reports.last(), 1);
    EXPECT_EQ(f->text(), QStringLiteral("1"));

    // The maximum is far above 1234567, so the length limit and not the clamp is what stops the
    // typing.
    Owner unlimited(1, 1073741824);
    unlimited.stepper->field()->selectAll();
    QTest::keyClicks(unlimited.stepper->field(), QStringLiteral("123456789"));
    EXPECT_EQ(unlimited.stepper->field()->text(), QStringLiteral("1234567"));  // seven digits at most
    EXPECT_EQ(unlimited.reports.last(), 1234567);
}

TEST(QuantityStepperTest, LeavingTheFieldShowsTheHeldValueAgain) {
    struct Case {
        int value, max;
        QString typed;  // empty: the field is emptied
    };
    // 0 clamps to the held 1 and 9 clamps to the held 4, so neither is a change; the third case
    // leaves the field empty.
    for (const Case& c : {Case{1, 4, QStringLiteral("0")}, Case{4, 4, QStringLiteral("9")}, Case{1, 4, QString()}}) {
        Owner o(c.value, c.max);
        QLineEdit* f = o.stepper->field();
        f->setFocus();
        f->selectAll();
        // Typing an empty string would leave the selected text in place, so Backspace removes it.
        if (c.typed.isEmpty()) QTest::keyClick(f, Qt::Key_Backspace);
        else QTest::keyClicks(f, c.typed);
        EXPECT_EQ(f->text(), c.typed);
        // Sent by hand, so the result does not depend on the platform really moving the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f, &out);
        EXPECT_EQ(f->text(), QString::number(c.value)) << c.typed.toStdString();
        EXPECT_TRUE(o.reports.isEmpty());
    }
}

// Under the settings scope that switches the theme, the buttons take the new theme's colours
// at once, before any value changes.
TEST(QuantityStepperTest, ASwitchToDarkRecoloursTheButtonsAtOnce) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    // A value of 2 out of 5 is at neither limit, so both buttons show their enabled colours.
    auto* stepper = new QuantityStepper({.max = 5, .value = 2});
    window.scope().setChild(stepper);
    window.window().show();
    // Held by value, so it remains the light scheme to compare with after the switch.
    const ColorScheme light = ctx::colorScheme(stepper);
    EXPECT_EQ(stepper->plusButton()->currentFill(), light.primary);

    window.scope().setThemeMode(ThemeMode::dark);
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().isDark() && ctx::colorScheme(stepper).primary != light.primary; }));
    const ColorScheme dark = ctx::colorScheme(stepper);
    EXPECT_EQ(stepper->plusButton()->currentFill(), dark.primary);
    EXPECT_EQ(stepper->plusButton()->currentIconColor(), dark.onPrimary);
    EXPECT_EQ(stepper->minusButton()->currentFill(), dark.onPrimary);
    EXPECT_EQ(stepper->minusButton()->currentIconColor(), dark.onSurface);
    EXPECT_EQ(stepper->value(), 2);
}

TEST(QuantityStepperTest, SizesFollowThePresets) {
    const QtyStepperMetrics xs = qtyStepperMetrics(QtyStepperSize::xs);
    EXPECT_EQ(xs.buttonSide, 23);
    EXPECT_EQ(xs.gap, 16);
    QuantityStepper lg({.max = 5, .value = 2, .size = QtyStepperSize::lg});
    EXPECT_EQ(lg.plusButton()->width(), 48);
    EXPECT_EQ(lg.field()->height(), 48);
}

}  // namespace
