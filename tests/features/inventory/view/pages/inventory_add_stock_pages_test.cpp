/*
 * Tests the pages that add stock by scanning or searching, and the lookup scanner that returns one
 * code. Codes are handed straight to the pages, or to a page with a fake camera, while a manual
 * clock decides when repeat windows and messages run out. Requests go through the real bloc to a
 * loopback server, and an AnswerHold keeps an answer back so that a test can act while an add is
 * still open. Time moves only when a test advances it, whereas answers need settling or waiting
 * for.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/routing/app_router.h"
#include "features/inventory/inventory_screens_world.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/pages/inventory_add_scanner_page.h"
#include "features/inventory/view/pages/inventory_scanner_page.h"
#include "features/inventory/view/widgets/add_product_inline_panel.h"
#include "features/inventory/view/widgets/add_product_result_list.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/added_header.h"
#include "features/inventory/view/widgets/inventory_camera_view.h"
#include "features/inventory/view/widgets/scan_feedback_banner.h"
#include "core/helpers/detached.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

using namespace inventory_test;
using namespace std::chrono_literals;

// The far side of the camera: detections are handed in by the test.
class FakeCamera final : public CameraScannerController {
public:
    explicit FakeCamera(bool available) : available_(available) {}
    // Counts the calls as well as setting the flag, so a test can tell one start from several.
    void start() override { running_ = true; ++starts; }
    void stop() override { running_ = false; }
    void toggleTorch() override { torch_ = !torch_; }
    bool isAvailable() const override { return available_; }
    bool isRunning() const override { return running_; }
    bool isTorchSupported() const override { return true; }
    bool isTorchOn() const override { return torch_; }
    int starts = 0;

private:
    bool available_;
    bool running_ = false;
    bool torch_ = false;
};

// The catalogue lookup reads its rows under "items", so the default key of listAnswer would not do
// here.
QByteArray catalog(const QList<Row>& rows) {
    QJsonArray array;
    for (const Row& r : rows) array.append(rowJson(r));
    return json(listAnswer(array, std::nullopt, 1, "items"));
}

// An answer that waits until the test lets it go.
QByteArray added() { return json(QJsonObject{{"message", QJsonObject{{"en", "Added"}, {"ar", "تم"}}}}); }

// Shows the add page in scan mode over a catalogue of two products: item 7 with barcode 700 and
// item 8 with barcode 800. The server gives this same answer to any lookup, whatever code was
// asked for.
class AddProductPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.w.world.server.on("GET", kItemsPath, answer(200, catalog({Row{7, 20, 10, "SKU-7", "700"}, Row{8, 20, 10, "SKU-8", "800"}})));
        page = s.show(new InventoryAddProductPage(s.services(), true), QSize(520, 800));
        page->setMode(InventoryAddProductPage::Mode::scan);
    }
    // Settles after the scan, so it can't be used while an answer is held back; such a test awaits
    // onScanned itself.
    void scan(const QString& code) {
        test_support::await(page->onScanned(code));
        s.settle();
    }
    int lookups() const { return int(s.w.requestsTo(kItemsPath).size()); }
    ScreensWorld s;
    InventoryAddProductPage* page = nullptr;
};

// The window runs from the last accepted scan. The code is taken at 0 ms, dropped at 1500 ms and
// taken again at 2100 ms. That last scan is only 600 ms after the dropped one, so a dropped repeat
// must not restart the window.
TEST_F(AddProductPageTest, ARepeatWithinTwoSecondsIsDroppedAndAClockSetBackDropsNothing) {
    s.w.world.server.clearRequests();
    scan(QStringLiteral("700"));
    ASSERT_TRUE(page->reviewedItem().has_value());
    EXPECT_EQ(page->reviewedItem()->itemId, 7);
    EXPECT_EQ(page->searchText()->text(), QStringLiteral("700"));
    // Later counts are compared with this one instead of a fixed number, so the test doesn't
    // depend on how many requests one scan makes.
    const int once = lookups();
    s.clock.advance(1500ms);
    scan(QStringLiteral("700"));
    EXPECT_EQ(lookups(), once);
    s.clock.advance(600ms);
    scan(QStringLiteral("700"));
    EXPECT_GT(lookups(), once);

    // The wall clock set back an hour: the window measures elapsed time, nothing is dropped.
    const int before = lookups();
    s.clock.advance(2100ms);
    // Elapsed time is 2100 ms while the wall clock reads almost an hour earlier. A window computed
    // from wall time would see a negative age and drop the scan.
    s.clock.setNow(s.clock.now().addSecs(-3600));
    scan(QStringLiteral("700"));
    EXPECT_GT(lookups(), before);
}

// The error is still there at 3900 ms and gone at 4100 ms, which brackets the four seconds without
// relying on the exact instant.
TEST_F(AddProductPageTest, AnUnmatchedCodeShowsNoItemsFoundWithTheCodeForFourSeconds) {
    s.w.world.server.on("GET", kItemsPath, answer(200, catalog({})));
    scan(QStringLiteral("999"));
    ASSERT_EQ(page->scanErrorCode(), QStringLiteral("999"));
    EXPECT_FALSE(page->reviewedItem().has_value());
    auto* banner = dynamic_cast<ScanFeedbackBanner*>(page->findChild<QWidget*>(QStringLiteral("addProductScanError")));
    ASSERT_NE(banner, nullptr);
    // An icon name is only a string, so a name unknown to the icon set would otherwise go
    // unnoticed until someone looked at the banner.
    EXPECT_TRUE(KitIcons::has(banner->iconName())) << banner->iconName().toStdString();
    s.clock.advance(3900ms);
    EXPECT_TRUE(page->scanErrorCode().has_value());
    s.clock.advance(200ms);
    EXPECT_FALSE(page->scanErrorCode().has_value());
}

// First adds the same product twice in turn, then lets a new scan take over the review while an
// add is unanswered. A finished add must list its own product and must not close a review that
// belongs to another.
TEST_F(AddProductPageTest, EachAddIsListedAndAReplacedReviewStillReachesAdded) {
    s.w.world.server.on("POST", kAddPath, answer(200, added()));
    scan(QStringLiteral("700"));
    ASSERT_NE(page->reviewTile(), nullptr);
    EXPECT_FALSE(page->reviewTile()->panel()->stepper() == nullptr);
    page->reviewTile()->panel()->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->recentScans().size() == 1; }));
    EXPECT_FALSE(page->reviewedItem().has_value());
    // The same code is scanned again next, so the two-second window has to pass first or the scan
    // would be dropped.
    s.clock.advance(2100ms);
    scan(QStringLiteral("700"));
    page->reviewTile()->panel()->setQuantity(2);
    page->reviewTile()->panel()->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->recentScans().size() == 2; }));
    EXPECT_EQ(page->recentScans()[0].quantity, 2);  // newest first, never merged
    EXPECT_EQ(page->recentScans()[1].quantity, 1);

    // A new scan replaces the review while its add runs; the answer still lands in "Added".
    auto adding = std::make_shared<test_support::AnswerHold>();
    // Replaces the immediate answer for the add path; from here an add stays open until the hold
    // is released.
    s.w.world.server.on("POST", kAddPath, answer(200, added()).heldBy(adding));
    s.clock.advance(2100ms);
    scan(QStringLiteral("800"));
    ASSERT_EQ(page->reviewedItem()->itemId, 8);
    page->reviewTile()->panel()->submit();
    // Makes sure the add has really reached the server before the next scan replaces the review.
    // Otherwise the test might not cover the overlap at all.
    ASSERT_TRUE(test_support::waitUntil([&] { return adding->holding() == 1; }));
    test_support::await(page->onScanned(QStringLiteral("700")));  // its lookup, while the add waits
    ASSERT_EQ(page->reviewedItem()->itemId, 7);
    // The third add is not listed before its answer, though its review has already been replaced.
    EXPECT_EQ(page->recentScans().size(), 2);
    adding->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->recentScans().size() == 3; }));
    EXPECT_EQ(page->recentScans()[0].item.itemId, 8);
    EXPECT_EQ(page->reviewedItem()->itemId, 7);  // the review of 7 stays
}

// The scan button's glyph is drawn in either mode: the stop glyph in the error colour while
// scanning, the barcode in the primary colour otherwise.
TEST_F(AddProductPageTest, TheScanButtonShowsItsGlyphInEachMode) {
    // Counts the pixels close to a colour: the differences in red, green and blue must add up to
    // less than 90. For an ink of (200, 0, 0), a pixel of (220, 20, 20) differs by 60 and counts.
    // The tolerance lets softened edges of the glyph pass, and the callers ask for more than four
    // such pixels.
    auto inked = [](QWidget* button, const QColor& ink) {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 90) ++count;
            }
        return count;
    };
    s.settle();
    ASSERT_NE(page->scanButton(), nullptr);
    EXPECT_GT(inked(page->scanButton(), ctx::colorScheme(page).error), 4) << "scan mode";
    page->setMode(InventoryAddProductPage::Mode::search);
    s.settle();
    EXPECT_GT(inked(page->scanButton(), ctx::colorScheme(page).primary), 4) << "search mode";
}

TEST_F(AddProductPageTest, LeavingScanModeClearsTheCodeAndShowsThePrompt) {
    scan(QStringLiteral("700"));
    page->setMode(InventoryAddProductPage::Mode::search);
    EXPECT_FALSE(page->isListening());
    EXPECT_TRUE(page->searchText()->isEmpty());
    // The text is cleared at once, but the content is checked only after pending work has run.
    s.settle();
    EXPECT_EQ(page->content()->objectName(), QStringLiteral("addProductPrompt"));
}

// Rows are toggled by index, and at most one is open: row 1 opens item 8, row 0 then takes over
// with item 7, and toggling row 0 again leaves none open.
TEST_F(AddProductPageTest, SearchResultsArePaintedAndOneRowOpensAsARealTile) {
    page->setMode(InventoryAddProductPage::Mode::search);
    // Goes to the bloc directly, so the test depends neither on typing nor on a delay in the
    // search field.
    s.bloc->sourceCatalogSearchChanged(QStringLiteral("tea"));
    ASSERT_TRUE(test_support::waitUntil([&] { return page->results() != nullptr; }));
    AddProductResultList* list = page->results();
    EXPECT_EQ(list->results()->rowCount(), 2);
    EXPECT_EQ(list->expandedTile(), nullptr);
    list->toggleRow(1);
    ASSERT_NE(list->expandedTile(), nullptr);
    EXPECT_EQ(list->expandedTile()->item().itemId, 8);
    list->toggleRow(0);
    EXPECT_EQ(list->expandedTile()->item().itemId, 7);
    list->toggleRow(0);
    EXPECT_EQ(list->expandedTile(), nullptr);
}

// Shows the scanner page with a fake camera, in multi mode, where each accepted detection adds the
// product without a review.
class AddScannerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.w.world.server.on("GET", kItemsPath, answer(200, catalog({Row{7, 20, 10, "SKU-7", "700"}})));
        InventoryPageServices services = s.services();
        // The page takes ownership of the camera; the fixture keeps a plain pointer, which is good
        // only as long as the page keeps the camera.
        services.makeCamera = [this](Clock&) {
            auto made = std::make_unique<FakeCamera>(true);
            camera = made.get();
            return std::unique_ptr<CameraScannerController>(std::move(made));
        };
        page = s.show(new InventoryAddScannerPage(services), QSize(600, 800));
        page->setSingleMode(false);
    }
    // Only drains posted events instead of settling, because settling would wait for an add whose
    // answer a test is holding back.
    void detect(QStringList values) {
        test_support::await(page->onDetect(std::move(values)));
        ASSERT_TRUE(test_support::drainPostedEvents());  // an add may still be on its way
    }
    ScreensWorld s;
    FakeCamera* camera = nullptr;
    InventoryAddScannerPage* page = nullptr;
};

// Three detections, 2000 ms apart, arrive before the first add is answered. All three count as
// pending for item 7, and nothing is listed. After the release three requests have been made, yet
// the page shows one entry with quantity 3: here, unlike on the add page, adds of one product are
// merged.
TEST_F(AddScannerPageTest, ThreeMultiScansWhileTheFirstAddIsUnansweredShowThree) {
    auto adding = std::make_shared<test_support::AnswerHold>();
    s.w.world.server.on("POST", kAddPath, answer(200, added()).heldBy(adding));
    EXPECT_EQ(camera->starts, 1);
    // The spaces are there to be trimmed; the plain "700" later must count as the same product.
    detect({QStringLiteral(" 700 ")});
    ASSERT_TRUE(test_support::waitUntil([&] { return adding->holding() == 1; }));
    s.clock.advance(2000ms);
    detect({QStringLiteral("700")});
    s.clock.advance(2000ms);
    detect({QStringLiteral("700")});
    // The pending count covers adds that are waiting as well as the one already sent, since only
    // the first has been seen at the server.
    EXPECT_EQ(page->pendingFor(7), 3);
    EXPECT_TRUE(page->added().isEmpty());
    adding->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->pendingFor(7) == 0; }));
    ASSERT_EQ(page->added().size(), 1);
    EXPECT_EQ(page->added()[0].quantity, 3);
    EXPECT_EQ(s.w.requestsTo(kAddPath).size(), 3u);
    // The added bar: "Added" with the number of entries on a badge, over a list 64 high.
    AddedHeader* header = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
        // Several headers may carry this name, so the test takes one that is visible and whose
        // badge has been laid out, as a badge without width can't be grabbed.
        for (AddedHeader* h : page->findChildren<AddedHeader*>(QStringLiteral("addScannerAddedHeader")))
            if (h->isVisibleTo(page) && h->badge()->width() > 0) header = h;
        return header != nullptr;
    }));
    EXPECT_EQ(header->findChild<KitText*>(QStringLiteral("addedTitle"))->text(), QStringLiteral("Added"));
    EXPECT_EQ(header->badge()->text(), QStringLiteral("1"));
    const QImage badge = header->badge()->grab().toImage();
    ASSERT_GT(badge.height(), 2);
    EXPECT_EQ(badge.pixelColor(badge.width() / 2, 1).rgb(), ctx::colors(page).successContainer.rgb());  // above the digits
    QWidget* list = nullptr;
    // Picks the visible list for the same reason as the header above.
    for (QWidget* l : page->findChildren<QWidget*>(QStringLiteral("addScannerAddedList")))
        if (l->isVisibleTo(page)) list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 64);
    EXPECT_NE(list->findChild<QWidget*>(QStringLiteral("addScannerEntry")), nullptr);
}

// Goes through input that must not add anything: a blank first code, a repeat after 1999 ms, and
// an add made through the bloc by someone other than this page. Together with the 2000 ms steps of
// the test before, the repeat fixes the edge of the window: 1999 is dropped, 2000 is accepted.
TEST_F(AddScannerPageTest, RepeatsBlanksAndAddsFromElsewhereChangeNothing) {
    s.w.world.server.on("POST", kAddPath, answer(200, added()));
    detect({QStringLiteral("  "), QStringLiteral("700")});  // the first code is blank: ignored
    detect({QStringLiteral("700")});
    ASSERT_TRUE(test_support::waitUntil([&] { return page->added().size() == 1; }));
    s.clock.advance(1999ms);
    detect({QStringLiteral("700")});  // within the window
    s.settle();
    EXPECT_EQ(page->added()[0].quantity, 1);

    InventoryItemEntity elsewhere;
    elsewhere.itemId = 9;
    s.bloc->addProduct(elsewhere, 4);
    // Waits for the bloc to report item 9 before looking at the list; checking earlier would pass
    // simply because nothing had happened yet.
    ASSERT_TRUE(test_support::waitUntil([&] { return s.bloc->state().addProductAction.itemId == 9; }));
    s.settle();
    EXPECT_EQ(page->added().size(), 1);

    // From here no lookup finds anything, so the next code leads to the message instead of an add.
    s.w.world.server.on("GET", kItemsPath, answer(200, catalog({})));
    s.clock.advance(2000ms);
    detect({QStringLiteral("555")});
    ASSERT_TRUE(page->feedback().has_value());
    EXPECT_EQ(page->feedback()->title, QStringLiteral("No Items Found"));
    EXPECT_EQ(page->feedback()->detail, QStringLiteral("555"));
    // One millisecond past three seconds, so the feedback has to be gone.
    s.clock.advance(3001ms);
    EXPECT_FALSE(page->feedback().has_value());
}

// Pushes the lookup page through a router and reads the value that the push returns. A second
// page, built without a camera factory, has to show its no-camera view.
TEST(InventoryScannerPageTest, TheLookupPageReturnsTheFirstCodeOnceAndWithoutACameraSaysSo) {
    ScreensWorld s;
    FakeCamera* camera = nullptr;
    InventoryPageServices services = s.services();
    services.makeCamera = [&camera](Clock&) {
        auto made = std::make_unique<FakeCamera>(true);
        camera = made.get();
        return std::unique_ptr<CameraScannerController>(std::move(made));
    };
    auto* router = new AppRouter;
    // Without transitions the pushed page is current right away, and no animation has to be waited
    // for.
    router->setAnimated(false);
    router->setPageBuilder(AppRoute::inventory, [](const RouteMatch&) { return new QWidget; });
    router->setPageBuilder(AppRoute::inventoryScanner, [services](const RouteMatch&) { return new InventoryScannerPage(services); });
    s.show(router, QSize(600, 800));
    router->go(AppRoute::inventory);
    std::optional<std::any> result;
    // Takes the router and the result as parameters rather than captures: parameters are copied
    // into the coroutine's frame, while captures stay in the lambda object.
    auto wait = [](AppRouter* r, std::optional<std::any>* out) -> QCoro::Task<> { *out = co_await r->push(AppRoute::inventoryScanner); };
    detached(wait(router, &result));
    ASSERT_TRUE(test_support::waitUntil([&] { return camera != nullptr; }));
    auto* page = dynamic_cast<InventoryScannerPage*>(router->currentPage());
    ASSERT_NE(page, nullptr);
    // The empty code is passed over and the next one trimmed, which gives "123". The second call
    // stands for a camera that still reports after the page has answered; it must not change the
    // result.
    page->handleDetect({QStringLiteral(""), QStringLiteral(" 123 ")});
    page->handleDetect({QStringLiteral("456")});
    ASSERT_TRUE(test_support::waitUntil([&] { return result.has_value(); }));
    // The pointer form of any_cast gives null for another type, where the value form below would
    // throw.
    ASSERT_NE(std::any_cast<QString>(&*result), nullptr);
    EXPECT_EQ(std::any_cast<QString>(*result), QStringLiteral("123"));

    // The world's services carry no camera factory unless a test sets one.
    InventoryPageServices none = s.services();
    InventoryScannerPage blind(none);
    blind.resize(400, 600);
    blind.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(blind.cameraView()->showsNoCamera());
}

}  // namespace
