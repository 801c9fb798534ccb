/*
 * Plays the password reset page from phone number to code to new password, with its widgets and
 * bloc running against a scripted server. The fixture opens the page in a themed window, and its
 * helpers queue an answer, act on the page and wait for the next step. A manual clock drives the
 * resend countdown, so its texts can be compared exactly. Tests of double sending hold an answer
 * back, try to send again, drain the posted events, release the answer and then count requests.
 * The window width decides whether success ends in a flash or in a sheet.
 */
#include "features/authenticate/view/pages/password_reset_flow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/helpers/clock.h"
#include "features/authenticate/view/pages/slide_fade_transition.h"
#include "support/auth_world.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/phone_field_view.h"

using namespace std::chrono_literals;
using test_support::answer;
using Step = PasswordResetFlow::Step;

namespace {

const QString kRequest = QStringLiteral("/api/auth/password/request-reset");
const QString kVerify = QStringLiteral("/api/auth/password/verify-otp");
const QString kCreate = QStringLiteral("/api/auth/password/create");

// The answer, kept by the server until the hold lets it go.
// One reset flow in a themed window over the real sign-in stack, its clock moved by hand.
class ResetFlowTest : public ::testing::Test {
protected:
    // May be called again within a test to start over at the first step. That replaces the window
    // and the page, so pointers to the old page or its children must not be kept. The bloc, the
    // clock, the recorded requests and the close count carry on from before.
    void open(int width, GalleryCase look = {false, "en"}) {
        themed.reset();  // its look guard first: the new window sets the application direction
        themed = std::make_unique<ThemedWindow>(look);
        themed->window().resize(width, 820);
        themed->window().show();
        flow = new PasswordResetFlow(&bloc, [this] { ++closes; }, clock, &themed->scope());
        themed->scope().setChild(flow);
        QApplication::processEvents();
    }
    template <class T = AppActionButton>
    T* child(const char* name) const {
        // Searches below the page and gives null when the name is unknown or the widget has
        // another type. The success sheet is looked up from the window instead.
        return flow->findChild<T*>(QString::fromLatin1(name));
    }
    int requestsTo(const QString& path) const {
        int n = 0;
        // The comparison binds tighter than the addition, so each matching request adds one.
        for (const auto& r : auth.world.central.requests()) n += r.path == path;
        return n;
    }
    void pressEnterInPhoneField() {
        auto* field = child<PhoneFieldView>("resetPhoneField");
        // A fatal assertion in a helper leaves the helper and not the calling test; the test goes
        // on with the failure recorded.
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    bool reach(Step step) { return test_support::waitUntil([&] { return flow->step() == step; }); }
    // From the first step to the code step on a successful request with an expiry `ahead` seconds on.
    void toVerify(int ahead = 65) {
        // The expiry is counted from the manual clock, which stands still until a test moves it,
        // so 65 seconds ahead shows as exactly 01:05 however slowly the test runs.
        const QString expiry = clock.now().addSecs(ahead).toString(Qt::ISODate);
        auth.world.central.onNext("POST", kRequest,
                                  answer(200, QStringLiteral(R"({"message":{"en":"Sent","ar":"أرسل"},"is_expired":false,"otp_expires_at":"%1"})").arg(expiry).toUtf8()));
        // Takes the national part alone; the page adds the country code, so 501234567 goes out as
        // +966501234567.
        flow->phoneCtrl().setNationalNumber(QStringLiteral("501234567"));
        child("resetSend")->click();
        ASSERT_TRUE(reach(Step::verifyOtp));
    }
    void toNewPassword() {
        toVerify();
        auth.world.central.onNext("POST", kVerify, answer(200, R"({"message":{"en":"ok","ar":"ok"}})"));
        // Entering the fourth digit sends the code by itself, so no button is pressed here. The
        // answer has to be queued before this line.
        flow->pinCtrl().setText(QStringLiteral("4321"));
        ASSERT_TRUE(reach(Step::setNewPassword));
    }

    ReduceMotionGuard still{true};
    // Members are built in this order and destroyed in reverse. The clock has to come before the
    // flash guard and the page that use it, and the sign-in world before the bloc reference taken
    // from it. The window comes after all of these, so it goes first and the page never outlives
    // its bloc or clock.
    ManualClock clock;
    FlashClockGuard flashes{clock};
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    std::unique_ptr<ThemedWindow> themed;
    // Not owned here: the page gets the window's scope as its parent, and open() points this at
    // the new page.
    PasswordResetFlow* flow = nullptr;
    // Counts calls of the page's close callback. The callback does nothing else, so the page stays
    // in its window after closing and can still be inspected.
    int closes = 0;
};

// The mended fault: Enter follows the Send button's rule, so an invalid number sends nothing
// and a running request is not sent again (a second code would void the first).
TEST_F(ResetFlowTest, EnterInThePhoneFieldSendsOnlyAValidNumberAndNotWhileARequestRuns) {
    open(1200);
    flow->phoneCtrl().setNationalNumber(QStringLiteral("12"));
    QApplication::processEvents();
    EXPECT_FALSE(child("resetSend")->acceptsPress());
    pressEnterInPhoneField();
    // Gives a wrongly sent request time to arrive before the zero is checked.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(requestsTo(kRequest), 0);

    auto hold = std::make_shared<test_support::AnswerHold>();
    auth.world.central.onNext("POST", kRequest, answer(200, R"({"message":{},"is_expired":true})").heldBy(hold));
    flow->phoneCtrl().setNationalNumber(QStringLiteral("501234567"));
    QApplication::processEvents();
    EXPECT_TRUE(child("resetSend")->acceptsPress());
    pressEnterInPhoneField();
    ASSERT_TRUE(test_support::waitUntil([&] { return flow->loadingKind() == PasswordResetFlow::LoadingKind::requestOtp; }));
    // The loading state is set on the page's side; this second wait makes sure the request has
    // reached the server and is being held there. Only then do the repeated attempts below meet a
    // running request.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    EXPECT_TRUE(child("resetSend")->isLoading());
    // Tries both ways of sending, Enter and the button, while the first request is still open.
    pressEnterInPhoneField();
    child("resetSend")->click();
    // Lets any queued effect of those two attempts run while the answer is still held. Releasing
    // first could let the page move on before a second send had its chance.
    ASSERT_TRUE(test_support::drainPostedEvents());
    hold->release();
    ASSERT_TRUE(reach(Step::verifyOtp));
    ASSERT_TRUE(auth.world.settleRequests());
    EXPECT_EQ(requestsTo(kRequest), 1);
    // The first recorded request is the valid one, since the two-digit number sent nothing.
    const QJsonObject body = QJsonDocument::fromJson(auth.world.central.requests().front().body).object();
    EXPECT_EQ(body, (QJsonObject{{"phone_number", "+966501234567"}, {"type", "login"}, {"locale", "en"}}));
    EXPECT_EQ(flow->loadingKind(), PasswordResetFlow::LoadingKind::none);
}

TEST_F(ResetFlowTest, ARefusedCodeRequestMovesOnSilentlyAndOtherFailuresFlashTheCurrentLanguage) {
    open(1200, {false, "ar"});
    flow->phoneCtrl().setNationalNumber(QStringLiteral("501234567"));
    // The page is in Arabic and the Arabic text is empty, so this failure has nothing to show in
    // the current language.
    auth.world.central.onNext("POST", kRequest, answer(422, R"({"message":{"en":"Too many","ar":""}})"));
    child("resetSend")->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.state().identityReset.flow.isFailure(); }));
    // The bloc has already failed at this point; the page still needs its events processed before
    // its reaction, or the lack of one, can be judged.
    QApplication::processEvents();
    EXPECT_EQ(flow->step(), Step::requestOtp);
    EXPECT_TRUE(AppFlash::items(&themed->scope()).empty());  // no Arabic text: no flash, not the English one
    EXPECT_TRUE(child("resetSend")->acceptsPress());

    // The status decides here, not the text: a 401 moves on to the code step without a flash even
    // though it has an Arabic message, while the 422 above stayed on the phone step.
    auth.world.central.onNext("POST", kRequest, answer(401, R"({"message":{"en":"No account","ar":"لا يوجد حساب"}})"));
    child("resetSend")->click();
    ASSERT_TRUE(reach(Step::verifyOtp));
    EXPECT_TRUE(AppFlash::items(&themed->scope()).empty());
    EXPECT_EQ(flow->loadingKind(), PasswordResetFlow::LoadingKind::none);

    auth.world.central.onNext("POST", kVerify, answer(422, R"({"message":{"en":"Wrong code","ar":"رمز خاطئ"}})"));
    flow->pinCtrl().setText(QStringLiteral("1111"));
    ASSERT_TRUE(test_support::waitUntil([&] { return !AppFlash::items(&themed->scope()).empty(); }));
    EXPECT_EQ(AppFlash::items(&themed->scope()).front().title, QStringLiteral("رمز خاطئ"));
    EXPECT_EQ(AppFlash::items(&themed->scope()).front().status, AppFlashStatus::error);
    EXPECT_EQ(flow->step(), Step::verifyOtp);
    EXPECT_EQ(flow->pinCtrl().text(), QStringLiteral("1111"));  // the code stays to be corrected
    // The button is ready again after the refusal, so the same or a corrected code can be sent.
    EXPECT_TRUE(child("resetVerify")->acceptsPress());
}

TEST_F(ResetFlowTest, TheResendCountdownRunsOnTheClockAndATapRestartsItAtSixtySeconds) {
    open(1200);
    toVerify(65);
    auto* link = child<KitText>("resendLink");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Resend (01:05)"));
    clock.advance(1s);
    EXPECT_EQ(link->text(), QStringLiteral("Resend (01:04)"));
    // Of the 65 seconds, 1 + 64 have now passed, so the countdown reaches zero and the link loses
    // its time.
    clock.advance(64s);
    EXPECT_EQ(link->text(), QStringLiteral("Resend"));
    // Going past the expiry must not bring back a time or show a negative one.
    clock.advance(5s);
    EXPECT_EQ(link->text(), QStringLiteral("Resend"));

    // A tap disables the link at once with 60 s; the answer's new expiry replaces that.
    const QString expiry = clock.now().addSecs(3725).toString(Qt::ISODate);
    auto hold = std::make_shared<test_support::AnswerHold>();
    auth.world.central.onNext("POST", kRequest,
                              answer(200, QStringLiteral(R"({"message":{"en":"Sent","ar":"أرسل"},"is_expired":false,"otp_expires_at":"%1"})").arg(expiry).toUtf8())
                                  .heldBy(hold));
    QTest::mouseClick(link, Qt::LeftButton);
    // While the request runs, this text takes the place of the countdown. The held answer keeps
    // that state in place long enough to be seen.
    EXPECT_TRUE(test_support::waitUntil([&] { return link->text() == QStringLiteral("sending ..."); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return link->text() == QStringLiteral("Resend (01:02:05)"); }))
        << link->text().toStdString();
    EXPECT_EQ(flow->step(), Step::verifyOtp);
    // One request comes from reaching the code step and one from the resend.
    EXPECT_EQ(requestsTo(kRequest), 2);
    QTest::mouseClick(link, Qt::LeftButton);  // disabled while counting
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(requestsTo(kRequest), 2);
}

TEST_F(ResetFlowTest, AnExpiredOrPastCodeSetsTheCountdownFromTheRules) {
    open(1200);
    // The expired flag wins over the expiry: the date lies far ahead, yet no countdown starts and
    // the link can be used at once.
    auth.world.central.onNext("POST", kRequest, answer(200, R"({"message":{},"is_expired":true,"otp_expires_at":"2099-01-01T00:00:00Z"})"));
    flow->phoneCtrl().setNationalNumber(QStringLiteral("501234567"));
    child("resetSend")->click();
    ASSERT_TRUE(reach(Step::verifyOtp));
    EXPECT_EQ(child<KitText>("resendLink")->text(), QStringLiteral("Resend"));
    // A resend answered with an expiry already past by the local clock: 60 s.
    auth.world.central.onNext("POST", kRequest, answer(200, R"({"message":{},"is_expired":false,"otp_expires_at":"2020-01-01T00:00:00Z"})"));
    QTest::mouseClick(child<KitText>("resendLink"), Qt::LeftButton);
    // The flow was already loaded from the first request, so the request count is needed to tell
    // the resend from it.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.state().identityReset.flow.isLoaded() && requestsTo(kRequest) == 2; }));
    QApplication::processEvents();
    EXPECT_EQ(child<KitText>("resendLink")->text(), QStringLiteral("Resend (01:00)"));
}

TEST_F(ResetFlowTest, TheFourthDigitVerifiesOnceAndNothingSendsAgainWhileItRuns) {
    open(1200);
    toVerify();
    auto hold = std::make_shared<test_support::AnswerHold>();
    auth.world.central.onNext("POST", kVerify, answer(200, R"({"message":{"en":"ok","ar":"ok"}})").heldBy(hold));
    // Three digits are one short: the button stays disabled and nothing is sent on its own.
    flow->pinCtrl().setText(QStringLiteral("432"));
    QApplication::processEvents();
    EXPECT_FALSE(child("resetVerify")->acceptsPress());
    EXPECT_EQ(requestsTo(kVerify), 0);
    flow->pinCtrl().setText(QStringLiteral("4321"));
    ASSERT_TRUE(test_support::waitUntil([&] { return flow->loadingKind() == PasswordResetFlow::LoadingKind::verifyOtp; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    child("resetVerify")->click();
    // Removing a digit and typing it again completes the code a second time, which would send it
    // again if the page did not check for a running request.
    flow->pinCtrl().setText(QStringLiteral("432"));
    flow->pinCtrl().setText(QStringLiteral("4321"));
    ASSERT_TRUE(test_support::drainPostedEvents());
    // The answer is still held, so the page must not have moved on by itself.
    EXPECT_EQ(flow->step(), Step::verifyOtp);
    hold->release();
    ASSERT_TRUE(reach(Step::setNewPassword));
    ASSERT_TRUE(auth.world.settleRequests());
    EXPECT_EQ(requestsTo(kVerify), 1);
    EXPECT_TRUE(flow->movingForward());
}

TEST_F(ResetFlowTest, MismatchedEntriesShowTheHintAndKeepSendDisabled) {
    open(1200);
    toNewPassword();
    auto* send = child("resetSetPassword");
    auto* hint = child<KitText>("mismatchHint");
    ASSERT_NE(hint, nullptr);
    // Asks whether the hint itself is hidden; a check for visibility would also depend on its
    // parents being shown. With both fields empty there is no mismatch yet.
    EXPECT_TRUE(hint->isHidden());
    flow->newPwdCtrl().setText(QStringLiteral("Abcdef1!"));
    flow->confirmPwdCtrl().setText(QStringLiteral("Abcdef1?"));
    QApplication::processEvents();
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->text(), QStringLiteral("Passwords do not match."));
    EXPECT_FALSE(send->acceptsPress());
    // No events are processed after this edit, so the hint and the button have to follow the text
    // at once.
    flow->confirmPwdCtrl().setText(QStringLiteral("Abcdef1!"));
    EXPECT_TRUE(hint->isHidden());
    EXPECT_TRUE(send->acceptsPress());
    // A match with a password that fails a rule keeps Send disabled.
    flow->newPwdCtrl().setText(QStringLiteral("abcdef1!"));
    flow->confirmPwdCtrl().setText(QStringLiteral("abcdef1!"));
    EXPECT_FALSE(send->acceptsPress());
}

TEST_F(ResetFlowTest, AWideResetEndsWithTheFlashAndCloses) {
    open(1200);
    toNewPassword();
    auth.world.central.onNext("POST", kCreate, answer(200, R"({"message":{"en":"done","ar":"تم"}})"));
    // The trailing space is deliberate input: it has to pass the rules, match in both fields and
    // reach the server unchanged.
    flow->newPwdCtrl().setText(QStringLiteral("Abcdef1! "));
    flow->confirmPwdCtrl().setText(QStringLiteral("Abcdef1! "));
    child("resetSetPassword")->click();
    // On a wide window the page closes by itself after success. The flash belongs to the window's
    // scope and not to the page, so it can still be read.
    ASSERT_TRUE(test_support::waitUntil([&] { return closes == 1; }));
    ASSERT_FALSE(AppFlash::items(&themed->scope()).empty());
    EXPECT_EQ(AppFlash::items(&themed->scope()).front().status, AppFlashStatus::success);
    EXPECT_EQ(AppFlash::items(&themed->scope()).front().title, QStringLiteral("Your password has been successfully reset!"));
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object().value("new_password"),
              QStringLiteral("Abcdef1! "));  // untrimmed
}

TEST_F(ResetFlowTest, ACompactResetEndsWithTheSheetWhoseButtonCloses) {
    for (const GalleryCase& c : allGalleryCases()) {  // the sheet in every look
        // At width 919 success shows the sheet, where 1200 shows the flash. Each look starts again
        // from the phone step, on the same bloc and server.
        open(919, c);
        toNewPassword();
        auth.world.central.onNext("POST", kCreate, answer(200, R"({"message":{"en":"done","ar":"تم"}})"));
        flow->newPwdCtrl().setText(QStringLiteral("Abcdef1!"));
        flow->confirmPwdCtrl().setText(QStringLiteral("Abcdef1!"));
        child("resetSetPassword")->click();
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return themed->window().findChild<QWidget*>(QStringLiteral("resetSuccessSheet")) != nullptr; }));
        QApplication::processEvents();
        // The sheet's own texts: the page lies under it.
        const QStringList problems = test_support::galleryProblems(
            *themed->window().findChild<QWidget*>(QStringLiteral("resetSuccessSheet")), c.picture());
        EXPECT_TRUE(problems.isEmpty()) << c.language << ":\n" << problems.join(QLatin1Char(10)).toStdString();
        // Saves a picture of the whole window, page and sheet together, although the text check
        // above covers the sheet alone.
        themed->window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/signin"),
                                                    QStringLiteral("reset_success_sheet_919")));
    }
    // Starts the count afresh for the part that tests the button, so the exact values 0 and 1
    // below hold.
    closes = 0;
    open(919);
    toNewPassword();
    auth.world.central.onNext("POST", kCreate, answer(200, R"({"message":{"en":"done","ar":"تم"}})"));
    flow->newPwdCtrl().setText(QStringLiteral("Abcdef1!"));
    flow->confirmPwdCtrl().setText(QStringLiteral("Abcdef1!"));
    child("resetSetPassword")->click();
    AppSuccessSheet* sheet = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
        sheet = themed->window().findChild<AppSuccessSheet*>(QStringLiteral("resetSuccessSheet"));
        // The sheet may exist before it is shown, and its button is to be clicked, so the wait
        // asks for both.
        return sheet && sheet->isVisible();
    }));
    // Unlike the wide layout, the compact one does not close on success; it waits for the sheet's
    // button, and it shows no flash either.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(AppFlash::items(&themed->scope()).empty());
    sheet->button()->click();
    EXPECT_EQ(closes, 1);
    // The close callback has already run during the click, but the sheet itself may go away later,
    // so its removal is waited for.
    EXPECT_TRUE(test_support::waitUntil([&] {
        return !themed->window().findChild<AppSuccessSheet*>(QStringLiteral("resetSuccessSheet"));
    }));
}

TEST_F(ResetFlowTest, EveryStepRendersCleanInBothLanguagesAndThemesAt919And920) {
    for (const GalleryCase& c : allGalleryCases()) {
        for (const int width : {919, 920}) {
            open(width, c);
            const QString w = QString::number(width);
            // Checks and saves the window as it is at the moment of the call. The width is added
            // to the stem, so "reset_step_phone_" at 919 becomes reset_step_phone_919 and the two
            // widths do not overwrite each other.
            auto check = [&](const char* stem) {
                QApplication::processEvents();
                const QStringList problems = test_support::galleryProblems(themed->window(), c.picture());
                EXPECT_TRUE(problems.isEmpty()) << stem << " " << c.language << " " << width << ":\n"
                                                << problems.join('\n').toStdString();
                themed->window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/signin"),
                                                            QString::fromLatin1(stem) + w));
            };
            check("reset_step_phone_");
            toNewPassword();
            // The two entries differ on purpose, so the picture includes the mismatch hint.
            flow->newPwdCtrl().setText(QStringLiteral("Abcdefg1"));
            flow->confirmPwdCtrl().setText(QStringLiteral("Abcdefg"));
            check("reset_step_new_password_");
            // The first page has already passed the code step, so a new one is opened to get back
            // there.
            open(width, c);
            // An expiry over an hour ahead gives the longest countdown text, 01:02:05, which is
            // the hardest one to fit.
            toVerify(3725);
            // Two of the four digits show a partly filled field without sending the code, so the
            // page stays on this step.
            flow->pinCtrl().setText(QStringLiteral("43"));
            check("reset_step_code_");
        }
    }
}

TEST_F(ResetFlowTest, BackClosesFromAnyStepWithoutSending) {
    open(1200);
    toVerify();
    // Getting to the code step has already sent a request, so the check compares with this count
    // and not with zero.
    const int before = auth.world.central.requestCount();
    child("resetBack")->click();
    EXPECT_EQ(closes, 1);
    // Gives a request wrongly sent on closing time to arrive before the counts are compared.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(auth.world.central.requestCount(), before);
}

}  // namespace
