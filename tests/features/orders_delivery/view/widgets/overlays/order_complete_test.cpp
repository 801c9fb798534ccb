/*
 * Drives the order completion flow, its modal and the proof photo view against a world with
 * scripted server answers and a manual clock. Each test puts a widget on the stage, acts as the
 * driver would, then waits for the resulting request or state, because the work finishes through
 * the event loop. Counts of requests are taken again after draining posted events, so a duplicate
 * that was merely late would still be seen. Time passes only where a test advances the clock,
 * which makes the two second error display exact.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "support/file_dialog_answer.h"
#include "support/posted_events.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// GoogleTest builds a new fixture for each test, so requests and bloc state never carry over from
// one test to another; inside a looping test they do, and the loop has to reset them. The stage is
// declared after the world and so is destroyed before it, while the bloc and clock handed to its
// widgets still exist.
class CompleteTest : public ::testing::Test {
protected:
    // The payment text is the one thing that varies, and it decides the path: "Online" sends the
    // code directly, cash on delivery asks for a method first. The id 57 is what later checks
    // expect as order_id.
    Order order(const QString& payment) {
        return orderOf(p::order(57, QStringLiteral("on the way"), QStringLiteral("115.50"), payment), world.clock);
    }
    // Counts since the last clearRequests, so a test can tell a dropped press (still 1) from a
    // repeated request (2).
    int completions() const { return world.requestsTo(ApiRoutes::driver_order_complete()); }
    DeliveryWorld world;
    Stage stage{GalleryCase{false, "en"}, {1000, 900}};
};

TEST_F(CompleteTest, PaidOnlineTheCodeGoesAtOnceWithCredit) {
    auto* flow = stage.put(new CompleteFlow(*world.bloc, order(QStringLiteral("Online")), world.clock));
    // The cast is unchecked and relies on a new flow opening at its code step.
    auto* step = static_cast<OtpStep*>(flow->current());
    step->submit(QStringLiteral("1234"));
    step->submit(QStringLiteral("1234"));  // a second press while it runs
    ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 1; }));
    // The second press reached the state holder before the first answer: drained, it was dropped.
    test_support::drainPostedEvents();
    EXPECT_EQ(completions(), 1);
    const QJsonObject body = lastBodyTo(world, ApiRoutes::driver_order_complete());
    EXPECT_EQ(body.value("customer_payment_method").toString(), "credit");
    EXPECT_EQ(body.value("otp").toString(), "1234");
    EXPECT_EQ(flow->step(), CompleteFlow::Step::otp);  // no payment step
}

// The code is held back until a payment method is chosen. Method 0 must arrive as "cash" and
// method 1 as "credit", both with the code typed one step earlier.
TEST_F(CompleteTest, CashOnDeliveryWaitsForTheMethodAndSendsTheCode) {
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        // Without this the second pass would start with a count of 1 from the first, and the check
        // for 0 below would fail.
        world.tenant.server().clearRequests();
        auto* flow = stage.put(new CompleteFlow(*world.bloc, order(kCashOnDelivery), world.clock));
        static_cast<OtpStep*>(flow->current())->submit(QStringLiteral("4321"));
        ASSERT_TRUE(test_support::waitUntil([&] { return flow->step() == CompleteFlow::Step::payment; }));
        QApplication::processEvents();
        auto* payment = static_cast<OrderCompleteSendModalPageContent*>(flow->current());
        // The code alone sends nothing: Send refuses presses until a method card is picked, and
        // the server has seen no completion yet.
        EXPECT_FALSE(payment->sendButton()->acceptsPress());
        EXPECT_EQ(completions(), 0);
        press(static_cast<QAbstractButton*>(payment->methodCard(method)));
        EXPECT_TRUE(payment->sendButton()->acceptsPress());
        press(payment->sendButton());
        // Pressed again while the first request may still be running; the count must stay at 1
        // after the drain.
        press(payment->sendButton());
        ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 1; }));
        test_support::drainPostedEvents();
        EXPECT_EQ(completions(), 1);
        const QJsonObject body = lastBodyTo(world, ApiRoutes::driver_order_complete());
        EXPECT_EQ(body.value("customer_payment_method").toString(), method == 0 ? "cash" : "credit");
        EXPECT_EQ(body.value("otp").toString(), "4321");
        // The answer has to be in the state before the bloc is reinitialised, because the same
        // bloc serves the next pass and a late answer would land in that pass's flow.
        ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
        world.bloc->add(DeliveryReInitialize{});
    }
}

// A refused code is reported on the payment step, stays readable for two seconds of clock time,
// and then leads back to an empty code field with the action idle, so the driver can type again.
TEST_F(CompleteTest, AWrongCodeShowsTheServerText2sThenAnEmptyCodeStep) {
    world.tenant.answer(ApiRoutes::driver_order_complete(), 422,
                        p::text({{"message", p::names("Wrong code", "رمز خاطئ")}, {"status", "error"}}));
    auto* flow = stage.put(new CompleteFlow(*world.bloc, order(kCashOnDelivery), world.clock));
    static_cast<OtpStep*>(flow->current())->submit(QStringLiteral("0000"));
    ASSERT_TRUE(test_support::waitUntil([&] { return flow->step() == CompleteFlow::Step::payment; }));
    QApplication::processEvents();
    auto* payment = static_cast<OrderCompleteSendModalPageContent*>(flow->current());
    payment->choose(0);
    payment->send();
    ASSERT_TRUE(test_support::waitUntil([&] { return payment->showsError(); }));
    EXPECT_EQ(payment->errorText(), QStringLiteral("Wrong code"));
    // 1999 ms is one short of the limit, so the payment step must still be there; the next 1 ms
    // makes 2000 and sends the flow back.
    world.clock.advance(std::chrono::milliseconds(1999));
    EXPECT_EQ(flow->step(), CompleteFlow::Step::payment);
    world.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test_support::waitUntil([&] { return flow->step() == CompleteFlow::Step::otp; }));
    QApplication::processEvents();
    EXPECT_TRUE(static_cast<OtpStep*>(flow->current())->otp()->controller()->text().isEmpty());
    EXPECT_TRUE(world.state().action.isIdle());
}

// The bloc first receives the code 9999, which must not travel with an order completed without a
// code. The 500 answer then shows an error, after which the content has to go away by itself.
TEST_F(CompleteTest, WithoutCodeNoEarlierCodeGoesAndAFailureClosesOnce) {
    world.bloc->add(DeliverySendOtp{QStringLiteral("9999")});  // left by an earlier flow
    world.tenant.answer(ApiRoutes::driver_order_complete(), 500, "{}");
    auto* anchor = stage.put(new QWidget);
    OrderCompleteModal::show(anchor, *world.bloc, order(QStringLiteral("Online")), world.clock, false, false);
    // Looks the content up afresh on every call, since the modal may build it later than show
    // returns. The result is null until a widget with that name and type exists.
    auto found = [&] {
        return dynamic_cast<OrderCompleteSendModalPageContent*>(stage.window().findChild<QWidget*>("completePaymentView"));
    };
    ASSERT_TRUE(test_support::waitUntil([&] { return found() != nullptr; }));
    auto* payment = found();
    EXPECT_TRUE(payment->sendButton()->acceptsPress());  // the paid note, enabled at once
    press(payment->sendButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return payment->showsError(); }));
    // An absent key reads the same as an empty text here, so either form passes; 9999 does not.
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_complete()).value("otp").toString(), "");
    // The content is watched through its destroyed signal, as the pointer can't be used once it
    // has closed. The first two seconds end the error display; the further two give a repeated
    // close the chance to show itself.
    int closes = 0;
    QObject::connect(payment, &QObject::destroyed, [&] { ++closes; });
    world.clock.advance(std::chrono::seconds(2));
    world.clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(test_support::waitUntil([&] { return closes == 1; }));
}

TEST_F(CompleteTest, TheModalAskingForTheCodeShowsItsCodeStep) {
    auto* anchor = stage.put(new QWidget);
    OrderCompleteModal::show(anchor, *world.bloc, order(kCashOnDelivery), world.clock, true, true);
    // Runs at once and hands back the step, or null when the wait times out, so the assertion
    // below reports a missing step instead of the test using a bad pointer.
    auto* step = [&]() -> QWidget* {
        QWidget* found = nullptr;
        test_support::waitUntil([&] { return (found = stage.window().findChild<QWidget*>("completeOtpStep")) != nullptr; });
        return found;
    }();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(test_support::waitUntil([&] { return step->isVisible(); }));
    EXPECT_FALSE(anchor->findChild<QWidget*>("completeFlow")) << "the flow left the opener for the modal";
}

// A resend must go to the resend route for order 57 and leave the assign route untouched. The
// clock is not advanced, so the countdown still stands at its full 120 seconds, shown as 2:00.
TEST_F(CompleteTest, AResendStartsTheTwoMinuteCountdown) {
    auto* flow = stage.put(new CompleteFlow(*world.bloc, order(QStringLiteral("Online")), world.clock));
    auto* step = static_cast<OtpStep*>(flow->current());
    step->resend();
    ASSERT_TRUE(test_support::waitUntil([&] { return step->otp()->secondsLeft() == 120; }));
    EXPECT_TRUE(step->otp()->resendText().contains(QStringLiteral("2:00")));
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_sub_order_assign()), 0);
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_resend_otp()).value("order_id").toInt(), 57);
}

// The sheet as the driver gets it: the digits typed into the boxes and Send pressed. A wrong code
// shows the server's text and keeps the digits, and Send goes again with them.
TEST_F(CompleteTest, TheSheetsCodeStepTakesTheTypedDigitsToTheServer) {
    // The accepted pass runs first, on the server's default answer; the second pass scripts the
    // 422. Both share one stage and one bloc, hence the clearing at the start and the closing at
    // the end of each pass.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        world.tenant.server().clearRequests();
        world.feedback->flashes.clear();
        if (!accepted)
            world.tenant.answer(ApiRoutes::driver_order_complete(), 422,
                                p::text({{"message", p::names("Wrong code", "رمز خاطئ")}, {"status", "error"}}));
        auto* anchor = stage.put(new QWidget);
        OrderCompleteModal::show(anchor, *world.bloc, order(QStringLiteral("Online")), world.clock);
        ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
        // Ends the opening transition now, so the size and visibility checks and the mouse click
        // meet the sheet at rest.
        ModalHost::of(anchor).top()->finishTransition();
        QApplication::processEvents();
        auto* otp = dynamic_cast<OtpModal*>(stage.window().findChild<QWidget*>(QStringLiteral("otpModal")));
        ASSERT_NE(otp, nullptr);
        // The height is checked too because a widget can count as visible and still be laid out to
        // nothing.
        ASSERT_TRUE(otp->isVisibleTo(&stage.window()) && otp->height() > 0);
        AppOtpInput* boxes = otp->otpInput();
        ASSERT_TRUE(boxes->isVisibleTo(&stage.window()) && boxes->height() > 0);
        ASSERT_TRUE(otp->sendButton()->isVisibleTo(&stage.window()));
        EXPECT_FALSE(otp->sendButton()->acceptsPress());

        QTest::mouseClick(boxes, Qt::LeftButton, {}, boxes->rect().center());
        // The letter must be dropped without using up a box: 1, 2, 3, 4 fill boxes 0 to 3, so the
        // first and last read "14". Had the letter taken a box, the last would hold 3 and the text
        // would be "13".
        QTest::keyClicks(boxes->field(), QStringLiteral("12a34"));
        EXPECT_EQ(boxes->boxDigit(0) + boxes->boxDigit(3), QStringLiteral("14"));
        ASSERT_TRUE(otp->sendButton()->acceptsPress());
        press(otp->sendButton());
        ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 1; }));
        const QJsonObject body = lastBodyTo(world, ApiRoutes::driver_order_complete());
        EXPECT_EQ(body.value("order_id").toInt(), 57);
        EXPECT_EQ(body.value("customer_payment_method").toString(), "credit");
        EXPECT_EQ(body.value("otp").toString(), "1234");
        // Neither loading nor idle means the answer has arrived, whichever it was, so one wait
        // serves both passes.
        ASSERT_TRUE(world.waitFor([](const auto& s) { return !s.action.isLoading() && !s.action.isIdle(); }));
        QApplication::processEvents();
        if (accepted) {
            // This count is not reset between passes; 1 is right because the accepted pass comes
            // first.
            EXPECT_EQ(world.feedback->returns, 1);
        } else {
            EXPECT_TRUE(world.feedback->flashes.contains(QStringLiteral("error: Wrong code"))) << world.feedback->flashes.join(u',').toStdString();
            // The sheet is still open after the refusal, and both the controller and the boxes
            // keep the digits.
            EXPECT_EQ(openRoutes(stage), 1);
            EXPECT_EQ(otp->controller()->text(), QStringLiteral("1234"));
            EXPECT_EQ(boxes->boxDigit(2), QStringLiteral("3"));
            ASSERT_TRUE(otp->sendButton()->acceptsPress());
            press(otp->sendButton());
            // Two, because the refused request of this pass is counted as well.
            ASSERT_TRUE(test_support::waitUntil([&] { return completions() == 2; }));
            EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_complete()).value("otp").toString(), "1234");
        }
        // Pops until nothing is left to close. The wait that follows matters as well: a modal
        // still alive would be found by name in the next pass in place of the new one.
        while (ModalHost::of(anchor).pop()) {
        }
        ASSERT_TRUE(test_support::waitUntil([&] { return !stage.window().findChild<QWidget*>(QStringLiteral("otpModal")); }));
        world.bloc->add(DeliveryReInitialize{});
    }
}

// A source that answers with what the test sets.
struct ScriptedPhotos final : ProofPhotoSource {
    // Finishes without waiting for anything and returns a copy of next as it stands when the body
    // runs, so a test sets next before each takePhoto.
    QCoro::Task<PhotoPick> take(QWidget*) override { co_return next; }
    PhotoPick next;
};

// Supplies one real picture and one file that merely has a picture's name, with separate temporary
// directories for picked files and for the view's own copies. That separation lets a test tell a
// copy from its original by path.
class PhotoTest : public ::testing::Test {
protected:
    PhotoTest() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        picture = files.filePath("picked.png");
        image.save(picture);
        // The .png ending looks right while the content is plain text, so a check of the name
        // alone would let it through.
        notPicture = files.filePath("notes.png");
        QFile f(notPicture);
        f.open(QIODevice::WriteOnly);
        f.write("not an image");
    }
    OrderCompleteOTPModalPageContent* open() {
        view = stage.put(new OrderCompleteOTPModalPageContent(*world.bloc, subOrderOf(p::subOrder(9), world.clock), photos,
                                                              cache.path()));
        return view;
    }
    int uploads() const { return world.requestsTo(ApiRoutes::driver_sub_upload_pod()); }
    DeliveryWorld world;
    Stage stage{GalleryCase{false, "en"}, {1000, 900}};
    QTemporaryDir files, cache;
    QString picture, notPicture;
    // Shared with the view, so a test can change the next answer after the view has been built.
    std::shared_ptr<ScriptedPhotos> photos = std::make_shared<ScriptedPhotos>();
    OrderCompleteOTPModalPageContent* view = nullptr;
};

TEST_F(PhotoTest, ThePhotoIsACheckedCopyKeptOnCancelAndFailureAndRemovedAtTheEnd) {
    open();
    EXPECT_FALSE(view->sendButton()->acceptsPress());
    photos->next = {PhotoPick::Kind::file, picture};
    view->takePhoto();
    ASSERT_TRUE(test_support::waitUntil([&] { return view->hasPhoto(); }));
    const QString copy = view->photoPath();
    EXPECT_TRUE(copy.startsWith(cache.path()));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(view->sendButton()->acceptsPress());

    // Three answers in a row that must not replace the photo: a cancelled pick, a failed one, and
    // a file that holds no image.
    photos->next = {PhotoPick::Kind::cancelled, {}};
    view->takePhoto();
    photos->next = {PhotoPick::Kind::failed, {}};
    view->takePhoto();
    photos->next = {PhotoPick::Kind::file, notPicture};
    view->takePhoto();
    test_support::drainPostedEvents();  // the picker's answers are posted
    EXPECT_EQ(view->photoPath(), copy);  // the earlier photo stays

    world.tenant.answer(ApiRoutes::driver_sub_upload_pod(), 500,
                        p::text({{"message", p::names("Upload failed", "فشل")}, {"status", "error"}}));
    // The second send comes while the first upload may still be running and must not start
    // another, so the count stays at 1.
    view->send();
    view->send();
    ASSERT_TRUE(test_support::waitUntil([&] { return !view->errorText().isEmpty(); }));
    test_support::drainPostedEvents();
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(view->errorText(), QStringLiteral("Upload failed"));
    EXPECT_EQ(view->photoPath(), copy);  // kept for another try

    // Deleting the photo removes the copy from disk and takes away what Send needs.
    view->deletePhoto();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(view->sendButton()->acceptsPress());
    photos->next = {PhotoPick::Kind::file, picture};
    view->takePhoto();
    ASSERT_TRUE(test_support::waitUntil([&] { return view->hasPhoto(); }));
    const QString second = view->photoPath();
    // Destroying the view with a photo still in it is the other way a copy ends, so the file has
    // to go with the view.
    delete view;
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(picture));  // the picked file is never touched
}

// The platform's file picker, as a machine without a camera offers it: the file chosen becomes the
// sheet's photo (a picker deleted on close never answered).
TEST_F(PhotoTest, TheFilePickersChoiceBecomesTheSheetsPhoto) {
    // Built here and not through open(), because this test needs the real file picker source in
    // place of the scripted one.
    view = stage.put(new OrderCompleteOTPModalPageContent(*world.bloc, subOrderOf(p::subOrder(9), world.clock),
                                                          std::make_shared<FilePickerPhotoSource>(), cache.path()));
    view->takePhoto();
    // Becomes null when the dialog is destroyed, which lets the last check see the picker go
    // without touching a dead pointer.
    QPointer<QFileDialog> dialog;
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return (dialog = stage.window().findChild<QFileDialog*>()) && dialog->isVisible(); }));
    ASSERT_TRUE(test_support::openInFileDialog(dialog, picture));
    // The photo is awaited before the dialog's end: the choice must get through even though the
    // picker is deleted afterwards.
    ASSERT_TRUE(test_support::waitUntil([&] { return view->hasPhoto(); }));
    EXPECT_TRUE(test_support::waitUntil([&] { return !dialog; }));
}

}  // namespace
