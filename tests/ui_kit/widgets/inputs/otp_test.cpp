/*
 * Checks a four-digit code input and the modal built around it. Typed or pasted text is reduced to
 * its ASCII digits before it reaches the text controller, and the modal enables its send button by
 * what that controller holds. The resend countdown runs on a manual clock, so the tests step
 * through two minutes without waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/text_controller.h"

using namespace std::chrono_literals;

namespace {

TEST(AppOtpInputTest, FillsBoxesAndCompletesOnTheFourthDigit) {
    TextController code;
    QStringList changed, completed;
    AppOtpInput input(&code, {.onChanged = [&](const QString& t) { changed << t; },
                              .onCompleted = [&](const QString& t) { completed << t; }});
    input.resize(300, 64);
    input.show();
    QApplication::setActiveWindow(&input);
    input.field()->setFocus();
    // The letter is dropped, so three digits fill boxes 0 to 2 and box 3 becomes the active one.
    QTest::keyClicks(input.field(), QStringLiteral("1a23"));
    QApplication::processEvents();
    EXPECT_EQ(code.text(), QStringLiteral("123"));
    EXPECT_EQ(input.activeIndex(), 3);
    // The 4 completes the code. The 5 finds no box left and is dropped, so neither callback runs
    // for it.
    QTest::keyClicks(input.field(), QStringLiteral("45"));
    EXPECT_EQ(code.text(), QStringLiteral("1234"));
    EXPECT_EQ(changed, (QStringList{"1", "12", "123", "1234"}));
    EXPECT_EQ(completed, QStringList{QStringLiteral("1234")});
    EXPECT_EQ(input.boxDigit(3), QStringLiteral("4"));
    EXPECT_EQ(input.layoutDirection(), Qt::LeftToRight);
}

TEST(AppOtpInputTest, PastedTextKeepsItsDigitsOnly) {
    EXPECT_EQ(AppOtpInput::sanitize(QStringLiteral("12-34-56"), 4), QStringLiteral("1234"));
    EXPECT_EQ(AppOtpInput::sanitize(QStringLiteral("code: 9 8"), 4), QStringLiteral("98"));
    EXPECT_EQ(AppOtpInput::sanitize(QStringLiteral("٣٤"), 4), QString());  // ASCII digits only

    TextController code;
    AppOtpInput input(&code, {});
    input.show();
    input.field()->setFocus();
    // The digits are 7, 1, 2, 9 and 9, and the first four stay. Filtering has to come before
    // cutting to length: the first four characters alone would give just "71".
    QGuiApplication::clipboard()->setText(QStringLiteral(" 7 1-2 9 9"));
    QTest::keyClick(input.field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code.text(), QStringLiteral("7129"));
}

TEST(OtpModalTest, CountdownRunsOnTheClockAfterSent) {
    // Declared before the modal, which keeps a pointer to it, so the clock is destroyed last.
    ManualClock clock;
    QStringList submitted;
    int resends = 0;
    OtpModal modal({.onSubmit = [&](const QString& c) { submitted << c; },
                    .onResend = [&] { ++resends; },
                    .resendStatus = OtpResendStatus::idle,
                    .wide = true,
                    .clock = &clock});
    modal.show();
    EXPECT_EQ(modal.resendText(), QStringLiteral("Resend"));
    modal.setResendStatus(OtpResendStatus::sending);
    EXPECT_EQ(modal.resendText(), QStringLiteral("sending ..."));
    modal.setResendStatus(OtpResendStatus::sent);
    EXPECT_EQ(modal.resendText(), QStringLiteral("Resend Code in 2:00"));
    clock.advance(1s);
    EXPECT_EQ(modal.resendText(), QStringLiteral("Resend Code in 1:59"));
    modal.setResendStatus(OtpResendStatus::sent);  // no change: no restart
    EXPECT_EQ(modal.secondsLeft(), 119);
    // With the second already passed this makes 120, the full countdown, so the plain text
    // returns.
    clock.advance(119s);
    EXPECT_EQ(modal.resendText(), QStringLiteral("Resend"));
    clock.advance(5s);
    // The countdown stops its timer at zero and does not keep ticking.
    EXPECT_EQ(clock.pendingTimers(), 0);
    // Leaving sent and coming back is a real change, unlike the repeated call above, so the
    // countdown starts again from 120.
    modal.setResendStatus(OtpResendStatus::sending);
    modal.setResendStatus(OtpResendStatus::sent);
    EXPECT_EQ(modal.secondsLeft(), 120);

    // Setting the controller's text works like typing: three digits keep the button shut, and the
    // fourth opens it.
    modal.controller()->setText(QStringLiteral("123"));
    EXPECT_FALSE(modal.sendEnabled());
    EXPECT_FALSE(modal.sendButton()->acceptsPress());
    modal.controller()->setText(QStringLiteral("1234"));
    EXPECT_TRUE(modal.sendButton()->acceptsPress());
    modal.sendButton()->click();
    EXPECT_EQ(submitted, QStringList{QStringLiteral("1234")});
    // The code is still complete, yet submitting blocks both the button and the input, so it
    // cannot be sent twice or edited meanwhile.
    modal.setSubmitting(true);
    EXPECT_FALSE(modal.sendButton()->acceptsPress());
    EXPECT_TRUE(modal.sendButton()->isLoading());
    EXPECT_FALSE(modal.otpInput()->inputEnabled());
}

TEST(OtpModalTest, OpeningWithSentDoesNotStartTheCountdown) {
    ManualClock clock;
    // The status is sent from the start, so there is no change to react to: no seconds run and the
    // text offers a resend.
    OtpModal modal({.resendStatus = OtpResendStatus::sent, .wide = false, .clock = &clock});
    EXPECT_EQ(modal.secondsLeft(), 0);
    EXPECT_EQ(modal.resendText(), QStringLiteral("Resend"));
    EXPECT_EQ(toString(OtpResendStatus::failed), QStringLiteral("OtpResendStatus.failed"));
    // 65 seconds are 1 minute and 5 seconds; the seconds are padded to two digits.
    EXPECT_EQ(OtpModal::formatSeconds(65), QStringLiteral("1:05"));
}

}  // namespace
