/*
 * Feeds codes to the scan page from a fake camera, the keyboard and the manual entry sheet, and
 * checks which of them become requests. The fixture shares one world between page and test: the
 * page sends events to its bloc and times itself on its clock, while the test counts requests and
 * reads the state. A code is accepted while the page is armed; the page then stays shut until the
 * result is in and the rearm delay has passed. Order mode stays open after that, whereas sub-order
 * mode leaves the page. Tests therefore wait for the result before they advance the clock.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/scan_order_page.h"
#include "support/fake_camera_controller.h"
#include "support/log_capture.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/scanner/camera_preview.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// Holds the world, the window and raw pointers to the current page and its camera. Each test gets
// a fresh fixture, so request counts and pops start at zero.
class ScanOrderTest : public ::testing::Test {
protected:
    ScanOrder* open(bool subOrder, bool camera = true) {
        auto fake = std::make_unique<FakeCameraController>(camera);
        // The pointer is taken before the camera is moved into the page's dependencies. From then
        // on the page side owns it, and this pointer is for driving it only.
        this->camera = fake.get();
        // Leaving the page is a callback, which here just counts. A second open() in the same test
        // doesn't reset the count.
        ScanOrderDeps deps{world.bloc.get(), std::move(fake), &world.clock, [this] { ++pops; }};
        page = stage.put(new ScanOrder(subOrder, std::move(deps)));
        QApplication::processEvents();
        return page;
    }
    int scans() const { return world.requestsTo(ApiRoutes::driver_order_scan()); }
    int pickups() const { return world.requestsTo(ApiRoutes::driver_sub_pickup()); }
    void resultIn() {
        // Success and failure both end a scan. ASSERT_TRUE needs a void function and returns from
        // this helper only, so the test itself carries on after a timeout.
        ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() || s.action.asFailure(); }));
    }
    // Declared before the stage and so destroyed after it: the page's bloc and clock outlive the
    // window that shows the page.
    DeliveryWorld world;
    Stage stage{GalleryCase{false, "en"}, {1000, 800}};
    FakeCameraController* camera = nullptr;
    ScanOrder* page = nullptr;
    int pops = 0;
};

TEST_F(ScanOrderTest, OneEventPerHeldCodeAndOrderModeRearmsAfterASecond) {
    open(false);
    ASSERT_TRUE(camera->isRunning());
    camera->detect({QStringLiteral("ORD-1")});
    camera->detect({QStringLiteral("ORD-1")});
    camera->detect({QStringLiteral("ORD-2")});  // dropped, not queued, while the first runs
    resultIn();
    // The result is in, but the clock hasn't moved, so the page isn't armed yet and the held code
    // is ignored.
    camera->detect({QStringLiteral("ORD-1")});
    world.settle();
    EXPECT_EQ(scans(), 1);
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_scan()).value("order").toString(), QStringLiteral("ORD-1"));
    EXPECT_FALSE(page->canScan());
    // 999 + 1 = 1000 ms counted from the result, with a check on each side of the limit.
    world.clock.advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(page->canScan());
    world.clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(page->canScan());
    EXPECT_EQ(pops, 0);  // order mode stays open
}

TEST_F(ScanOrderTest, AnEmptyCaptureIsIgnoredAndAFailedCodeCanBeRetried) {
    open(false);
    world.tenant.answer(ApiRoutes::driver_order_scan(), 422, "{}");
    camera->detect({});
    camera->detect({QString()});
    // Three forms of nothing: no codes, a null string and spaces only. None may use up the armed
    // state, or the real code below would be dropped.
    camera->detect({QStringLiteral("   ")});
    world.settle();
    EXPECT_EQ(scans(), 0);
    EXPECT_TRUE(page->canScan());  // still armed
    camera->detect({QStringLiteral("ORD-9")});
    resultIn();
    world.clock.advance(ScanOrder::kRearm);
    camera->detect({QStringLiteral("ORD-9")});  // the same code again, after the result
    // The count reaches 2 although the code is the same, so a code is held back by the delay and
    // not remembered as already sent.
    ASSERT_TRUE(test_support::waitUntil([&] { return scans() == 2; }));
}

TEST_F(ScanOrderTest, ADetectionErrorIsLoggedAndTheSameCaptureStillGoes) {
    open(false);
    // Starts after the page is open, so the single record asserted below comes from the failed
    // frame.
    LogCapture log;
    camera->failReading(QStringLiteral("barcode reader: bad frame size"));
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, LoggerLevel::error);
    EXPECT_EQ(log.records[0].message, QStringLiteral("Camera scan: a frame could not be read"));
    EXPECT_EQ(log.records[0].error, QStringLiteral("barcode reader: bad frame size"));
    EXPECT_TRUE(page->canScan());  // the page does not change
    EXPECT_EQ(pops, 0);
    camera->detect({QStringLiteral("ORD-5")});
    resultIn();
    EXPECT_EQ(scans(), 1);
    for (const LogMessage& record : log.records) EXPECT_FALSE(record.message.contains(QStringLiteral("ORD-5")));
}

TEST_F(ScanOrderTest, SubOrderModeLeavesAfterTheResultWithIdleAction) {
    open(true);
    // Even a failed pickup leaves the page: the result ends the visit, whether it is good or bad.
    world.tenant.answer(ApiRoutes::driver_sub_pickup(), 500, "{}");
    camera->detect({QStringLiteral("SUB-5")});
    resultIn();
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_sub_pickup()).value("subOrder").toString(), QStringLiteral("SUB-5"));
    world.clock.advance(ScanOrder::kRearm);
    EXPECT_EQ(pops, 1);
    // The action goes back to idle on leaving, so the next page doesn't find this result still
    // standing.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.isIdle(); }));
    EXPECT_EQ(pickups(), 1);
}

TEST_F(ScanOrderTest, CloseResetsTheActionInOrderModeOnly) {
    open(false);
    camera->detect({QStringLiteral("ORD-1")});
    resultIn();
    page->close();
    EXPECT_EQ(pops, 1);
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.isIdle(); }));

    open(true);
    // Sent to the bloc directly. The action was idle before, so the wait below can't be met by the
    // first page's result.
    world.bloc->add(DeliveryScanSubOrder{QStringLiteral("X")});
    resultIn();
    page->close();
    EXPECT_EQ(pops, 2);
    // Gives a reset time to arrive before the check that none was made.
    world.settle();
    EXPECT_FALSE(world.state().action.isIdle());
}

TEST_F(ScanOrderTest, WithoutACameraTheKeyboardAndTheSheetFeedTheCapture) {
    open(false, false);
    EXPECT_TRUE(page->preview()->showsNoCamera());
    stage.window().activateWindow();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_5);
    // Ten milliseconds between keys passes for a scanner, so "5", "7" and Return are joined into
    // the code 57.
    world.clock.advance(std::chrono::milliseconds(10));
    QTest::keyClick(page, Qt::Key_7);
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return scans() == 1; }));
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_scan()).value("order").toString(), QStringLiteral("57"));
    resultIn();
    // Rearms the page first, so that the slow keys below fail because of their pace and not
    // because the page is still shut.
    world.clock.advance(ScanOrder::kRearm);

    QTest::keyClick(page, Qt::Key_5);
    world.clock.advance(std::chrono::milliseconds(150));
    QTest::keyClick(page, Qt::Key_7);
    world.clock.advance(std::chrono::milliseconds(150));
    QTest::keyClick(page, Qt::Key_Return);
    world.settle();
    EXPECT_EQ(scans(), 1);  // too slow for a scanner: one key, then nothing

    page->openManualEntry();
    auto found = [&] { return dynamic_cast<ManualCodeSheet*>(stage.window().findChild<QWidget*>("manualCodeSheet")); };
    ASSERT_TRUE(test_support::waitUntil([&] { return found() != nullptr; }));
    auto* sheet = found();
    EXPECT_FALSE(sheet->sendButton()->acceptsPress());
    sheet->code()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->sendButton()->acceptsPress());
    sheet->code()->setText(QStringLiteral(" 57 "));
    // The sheet trims as the camera path does: " 57 " is sent as 57, while spaces alone keep the
    // button disabled.
    press(sheet->sendButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return scans() == 2; }));
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_scan()).value("order").toString(), QStringLiteral("57"));

    // The sheet must be gone before Escape is pressed, so that the key closes the page and the one
    // pop counted below is its own.
    ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 0; }));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);  // the close button
    EXPECT_EQ(pops, 1);
}

TEST(ScanEventsTest, TheScannedCodeStaysOutOfTheTextForms) {
    const QString code = QStringLiteral("tok-SECRET-991");
    EXPECT_FALSE(DeliveryScanOrder{code}.describe().contains(code));
    EXPECT_FALSE(DeliveryScanSubOrder{code}.describe().contains(code));
    // The text form gives the length instead of the code, here 14 characters, so a logged event
    // still tells an empty scan from a full one.
    EXPECT_TRUE(DeliveryScanOrder{code}.describe().contains(QStringLiteral("14 chars")));
}

}  // namespace
