/*
 * Plays the hand-over of a driver's wallet through the transfer view, with a code from a fake
 * camera or one typed into the manual entry sheet. A code becomes a POST on the collect route, and
 * its answer comes back through the bloc's state: a success pops the page, a failure leaves it
 * open and ready to scan. The fixture watches that state and counts finished hand-overs, so the
 * tests wait in handOverEnds before they check an outcome. Held answers are queued before the code
 * is given, because the request may leave at once.
 */
#include <gtest/gtest.h>

#include "core/services/logging/dev_log.h"
#include "support/log_capture.h"
#include "support/stderr_capture.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"
#include "support/fake_camera_controller.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/scanner/camera_preview.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// An answer that waits until the test lets it go.
class TransferWalletTest : public ::testing::Test {
protected:
    TransferWalletView* open(bool camera = true) {
        // The raw pointer has to be taken here: once the unique_ptr moves into the deps, fake is
        // empty. Opening again repoints camera and view at the new page, while pops and the
        // request counts carry on.
        auto fake = std::make_unique<FakeCameraController>(camera);
        this->camera = fake.get();
        TransferWalletDeps deps{world.bloc.get(), std::move(fake), &world.clock, [this] { ++pops; }, {}};
        view = stage.put(new TransferWalletView(std::move(deps)));
        QApplication::processEvents();
        return view;
    }
    int transfers() const { return world.requestsTo(ApiRoutes::driver_wallet_collect()); }
    QString lastToken() const {
        return lastBodyTo(world, ApiRoutes::driver_wallet_collect()).value(QStringLiteral("collect_token")).toString();
    }
    // Waits for the next end of a hand-over.
    void handOverEnds() {
        // The target rises by one per call, so an end that came before the call still counts: with
        // ends already at 1, the first call returns without waiting. An end that nobody awaits
        // would therefore satisfy the next call too early.
        const int target = ++awaitedEnds;
        ASSERT_TRUE(test_support::waitUntil([&] { return ends >= target; }));
        world.settle();
    }
    void SetUp() override {
        // An end is the step of isTransferring from true to false, whatever the result was. The
        // watcher is the connection's context and is declared after the world, so it is destroyed
        // first and the lambda is cut off before the bloc goes.
        QObject::connect(world.bloc.get(), &BlocBase::stateChanged, &watcher, [this] {
            const bool now = world.state().wallet.isTransferring;
            if (transferring && !now) ++ends;
            transferring = now;
        });
    }
    // Gives null when the sheet does not appear before the wait runs out.
    ManualCollectForm* openForm() {
        view->openManualEntry();
        ManualCollectForm* form = nullptr;
        test_support::waitUntil([&] { return (form = dynamic_cast<ManualCollectForm*>(
                                                stage.window().findChild<QWidget*>(QStringLiteral("manualCollectForm")))) != nullptr; });
        return form;
    }

    // Declared before the stage and so destroyed after it, since the views put there hold plain
    // pointers to this world's bloc and clock.
    DeliveryWorld world;
    Stage stage{GalleryCase{false, "en"}, {1000, 800}};
    // Not owned: the controller went to the view inside its deps.
    FakeCameraController* camera = nullptr;
    TransferWalletView* view = nullptr;
    int pops = 0;
    QObject watcher;
    bool transferring = false;
    int ends = 0;
    int awaitedEnds = 0;
};

TEST_F(TransferWalletTest, AHeldCodeSendsOneEventAndASuccessCloses) {
    open();
    ASSERT_TRUE(camera->isRunning());
    auto handing = std::make_shared<test_support::AnswerHold>();
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_wallet_collect(),
                                 reply(200, p::text(p::actionReply())).heldBy(handing));
    camera->detect({QStringLiteral("QR-1")});
    camera->detect({QStringLiteral("QR-1")});
    camera->detect({QStringLiteral("QR-2")});  // disarmed while the first runs
    EXPECT_FALSE(view->canScan());
    // Once the server holds the request, the hand-over is surely in flight, so QR-3 below tests
    // the wait for the answer and not just the moment before sending.
    ASSERT_TRUE(test_support::waitUntil([&] { return handing->holding() == 1; }));
    camera->detect({QStringLiteral("QR-3")});  // still disarmed while its answer is on its way
    EXPECT_FALSE(view->canScan());
    EXPECT_EQ(pops, 0);
    handing->release();
    handOverEnds();
    EXPECT_EQ(transfers(), 1);
    EXPECT_EQ(lastToken(), QStringLiteral("QR-1"));
    EXPECT_EQ(pops, 1);
}

TEST_F(TransferWalletTest, ADetectionErrorIsLoggedAndScanningGoesOn) {
    open();
    LogCapture log;
    camera->failReading(QStringLiteral("barcode reader: bad frame size"));
    // The list has to match exactly: one error record, without the reader's own text in its
    // message.
    ASSERT_EQ(log.messages(LoggerLevel::error), QStringList{QStringLiteral("Camera scan: a frame could not be read")});
    EXPECT_TRUE(view->canScan());
    EXPECT_EQ(pops, 0);
    camera->detect({QStringLiteral("QR-7")});
    handOverEnds();
    EXPECT_EQ(lastToken(), QStringLiteral("QR-7"));
}

TEST_F(TransferWalletTest, AFailureArmsAgainAtOnceAndTheSameCodeNeedsAnotherInBetween) {
    open();
    world.tenant.answer(ApiRoutes::driver_wallet_collect(), 422, R"({"message":"Invalid code"})");
    camera->detect({QStringLiteral("QR-1")});
    handOverEnds();
    EXPECT_TRUE(view->canScan());
    EXPECT_EQ(pops, 0);
    camera->detect({QStringLiteral("QR-1")});  // still in view: suppressed
    world.settle();
    EXPECT_EQ(transfers(), 1);
    // Another code in between lifts the suppression of QR-1, so the count goes from 1 to 2 here
    // and to 3 with the next QR-1.
    camera->detect({QStringLiteral("QR-2")});
    handOverEnds();
    camera->detect({QStringLiteral("QR-1")});
    handOverEnds();
    EXPECT_EQ(transfers(), 3);
    EXPECT_EQ(lastToken(), QStringLiteral("QR-1"));
    camera->detect({});
    camera->detect({QString()});
    world.settle();
    EXPECT_EQ(transfers(), 3);  // a capture without a code sends nothing
}

// The page reacts to the end of its own hand-over: an equal second success closes it, and a
// failure after a success does not.
TEST_F(TransferWalletTest, EachHandOverEndIsReadOnItsOwn) {
    open();
    camera->detect({QStringLiteral("QR-1")});
    handOverEnds();
    EXPECT_EQ(pops, 1);

    open();  // the same answer again
    camera->detect({QStringLiteral("QR-2")});
    handOverEnds();
    EXPECT_EQ(pops, 2);

    open();
    // The shared wallet state still holds the reply to QR-2 when this failure arrives, so a view
    // that merely looked for a reply would close by mistake.
    world.tenant.answer(ApiRoutes::driver_wallet_collect(), 422, "{}");
    camera->detect({QStringLiteral("QR-3")});
    handOverEnds();
    EXPECT_EQ(pops, 2);  // an earlier success does not make this failure one
    EXPECT_TRUE(view->canScan());
}

TEST_F(TransferWalletTest, ATypedCodeIsTrimmedAndDisarmsTheCameraUntilItsResult) {
    open();
    auto handing = std::make_shared<test_support::AnswerHold>();
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_wallet_collect(), reply(422, "{}").heldBy(handing));
    ManualCollectForm* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->transferButton()->acceptsPress());
    form->code()->setText(QStringLiteral("   "));
    EXPECT_FALSE(form->transferButton()->acceptsPress());
    camera->detect({QStringLiteral("QR-9")});  // the driver is typing: not taken
    form->code()->setText(QStringLiteral(" abc "));
    // The sheet may be deleted while it closes. The QPointer then turns null and the check of the
    // field is skipped.
    QPointer<ManualCollectForm> watched(form);
    press(form->transferButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return handing->holding() == 1; }));
    EXPECT_EQ(lastToken(), QStringLiteral("abc"));
    if (watched) {
        EXPECT_TRUE(watched->code()->text().isEmpty());  // the field no longer holds it
    }
    EXPECT_FALSE(view->canScan());
    // The sheet is gone once its link is back.
    ASSERT_TRUE(test_support::waitUntil([&] {
        const QWidget* link = view->findChild<QWidget*>(QStringLiteral("transferManualEntry"));
        return openRoutes(stage) == 0 && link && link->isVisible();
    }));
    camera->detect({QStringLiteral("QR-7")});  // in view while the typed code is handed over
    EXPECT_FALSE(view->canScan());
    handing->release();
    handOverEnds();
    // QR-9 and QR-7 were dropped, not queued: after the release the typed code is still the sole
    // request.
    EXPECT_EQ(transfers(), 1);
    EXPECT_TRUE(view->canScan());
    camera->detect({QStringLiteral("QR-8")});
    handOverEnds();
    EXPECT_EQ(transfers(), 2);
    EXPECT_EQ(lastToken(), QStringLiteral("QR-8"));
}

TEST_F(TransferWalletTest, WithoutACameraTheLinkWorksAndCloseReloadsTheWallet) {
    open(false);
    EXPECT_TRUE(view->preview()->showsNoCamera());
    ManualCollectForm* form = openForm();
    ASSERT_NE(form, nullptr);
    form->code()->setText(QStringLiteral("tok-1"));
    // Return in the field hands the code over just as the button does.
    QTest::keyClick(form->input()->editor(), Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return transfers() == 1; }));
    handOverEnds();
    EXPECT_EQ(pops, 1);

    open(false);
    // The hand-over above may have reloaded the wallet already, so the close is measured from a
    // count taken right before it.
    const int before = world.requestsTo(ApiRoutes::driver_wallet());
    press(view->closeButton());
    EXPECT_EQ(pops, 2);
    ASSERT_TRUE(test_support::waitUntil([&] { return world.requestsTo(ApiRoutes::driver_wallet()) == before + 1; }));
}

TEST_F(TransferWalletTest, ADismissedSheetKeepsNoCodeAndTheTokenIsNeverLogged) {
    LogCapture log;
    // The switch is static and outlives this test, so it is turned off again below. Both captures
    // and the switch come before open, which puts the page's whole life under watch.
    DevLog::enabled = true;
    StderrCapture capture;
    open();
    ManualCollectForm* form = openForm();
    ASSERT_NE(form, nullptr);
    const QString token = QStringLiteral("collect-SECRET-4411");
    form->code()->setText(token);
    QPointer<ManualCollectForm> watched(form);
    if (ModalRoute* route = ModalRoute::enclosing(form)) route->pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 0; }));
    if (watched) {
        EXPECT_TRUE(watched->code()->text().isEmpty());
    }
    EXPECT_EQ(transfers(), 0);
    EXPECT_TRUE(view->canScan());

    form = openForm();
    form->code()->setText(token);
    press(form->transferButton());
    handOverEnds();
    // Proves that the token really went out, without which its absence from the logs would mean
    // little.
    EXPECT_EQ(lastToken(), token);
    QStringList texts{capture.finish()};
    DevLog::enabled = false;
    // The texts hold the stderr output plus the message and error of each log record; the
    // descriptions of the event and the state are checked apart from them.
    for (const LogMessage& record : log.records) texts << record.message << record.error.value_or(QString());
    for (const QString& t : texts) EXPECT_FALSE(t.contains(token)) << t.toStdString();
    EXPECT_FALSE(DeliveryTransferWallet{token}.describe().contains(token));
    EXPECT_FALSE(world.state().describe().contains(token));
}

}  // namespace
