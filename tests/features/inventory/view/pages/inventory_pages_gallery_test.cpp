/*
 * Renders the inventory pages in each gallery language and theme, checks every picture for
 * problems and saves it as an image. The gallery function does the work: for each case it opens a
 * themed window, builds the page, lets its answers arrive, runs an optional preparation step,
 * settles again and takes the picture. The tests supply only a builder, which also sets the
 * server's answers, and that preparation. One world serves all the cases of a gallery, so bloc
 * state and server answers carry over from one to the next. A last test measures the contrast of
 * the chosen scan mode directly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "features/inventory/inventory_screens_world.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/pages/inventory_add_scanner_page.h"
#include "features/inventory/view/pages/inventory_scanner_page.h"
#include "features/inventory/view/pages/inventory_screen.h"
#include "features/inventory/view/widgets/add_product_inline_panel.h"
#include "features/inventory/view/widgets/add_product_result_list.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/inventory_filter_controls.h"
#include "features/inventory/view/widgets/inventory_two_pane_card.h"
#include "core/helpers/detached.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"

namespace {

using namespace inventory_test;
using namespace std::chrono_literals;

// Lists texts that come from the test data and not from the app's own wording, in both languages;
// the picture check receives them with each case. The names reach Item 30, well beyond the twelve
// rows of the largest page here.
QStringList dataTexts() {
    QStringList out;
    for (int id = 1; id <= 30; ++id) out << QStringLiteral("Item %1").arg(id) << QStringLiteral("صنف %1").arg(id);
    out << QStringLiteral("SKU-7") << QStringLiteral("700") << QStringLiteral("999") << QStringLiteral("zzz");
    return out;
}

QByteArray catalog(const QList<Row>& rows) {
    QJsonArray array;
    for (const Row& r : rows) array.append(rowJson(r));
    return json(listAnswer(array, std::nullopt, 1, "items"));
}

// Makes rows that differ visibly: the quantity is three times the index modulo 11, so row 1 has 3,
// row 4 has 1 and row 11 has none. Barcodes end in the index padded to three digits, as in
// 62810000001, and each row carries a tax rate of 15.
QList<Row> stockRows(int count) {
    QList<Row> out;
    for (int i = 1; i <= count; ++i) {
        Row r{qint64(i), i * 3 % 11, 12.5, QStringLiteral("SKU-%1").arg(i), QStringLiteral("62810000%1").arg(i, 3, 10, QLatin1Char('0'))};
        r.taxPercent = 15;
        out.append(r);
    }
    return out;
}

// Renders a page in each language and theme: `build` makes it in the window, `prepare` sets it up
// once its answers are in; every picture is checked and saved. With `held`, the answers the page
// waits for are held by it: each picture is taken while they wait, and they go at the end.
void gallery(const QString& stem, QSize size, const std::function<QWidget*(ScreensWorld&)>& build,
             const std::function<void(ScreensWorld&, QWidget*)>& prepare = {},
             const std::shared_ptr<test_support::AnswerHold>& held = nullptr) {
    // Stays in force for the whole gallery, so that pictures don't catch an animation halfway.
    ReduceMotionGuard motion(true);
    ScreensWorld s;
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(size);
        window.show();
        // Each themed window gets a session scope of its own, over the one session of the shared
        // world.
        auto* session = new AppSessionScope(s.w.world.session.get());
        themed.scope().setChild(session);
        QWidget* page = build(s);
        session->setChild(page);
        QApplication::processEvents();
        // Waiting for all requests would never end while an answer is held back. In that case it
        // waits until at least one request has reached the hold, then drains posted events so that
        // the loading state is on screen.
        const auto settle = [&] {
            if (!held) return s.settle();
            EXPECT_TRUE(test_support::waitUntil([&] { return held->holding() >= 1; }));
            EXPECT_TRUE(test_support::drainPostedEvents());
        };
        // Settles twice: first so that the preparation finds a loaded page, then so that whatever
        // the preparation started is finished before the picture.
        settle();
        if (prepare) prepare(s, page);
        settle();
        const QStringList problems = test_support::galleryProblems(window, c.picture(dataTexts()));
        // A problem is reported without stopping, so the picture is still saved and can be looked
        // at.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light") << ":\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem)));
        // Takes the page out before the themed window goes at the end of the round, and before the
        // next case builds its own.
        themed.scope().setChild(nullptr);
        QApplication::processEvents();
    }
    // The held requests are let go and handled while the world still exists, instead of being left
    // open when it is torn down.
    if (held) {
        held->release();
        s.settle();
    }
}

TEST(InventoryPagesGalleryTest, TheScreenWideAndNarrowLoaded) {
    // Covers the wide and the narrow layout; the width is part of the file name, so the two sets
    // don't overwrite each other.
    for (QSize size : {QSize(1400, 900), QSize(800, 900)}) {
        gallery(QStringLiteral("inventory_screen_loaded_%1").arg(size.width()), size, [](ScreensWorld& s) -> QWidget* {
            // Set before the screen is built, so the requests the screen makes get these rows and
            // not the three that the world starts with.
            s.w.world.server.on("GET", kStockPath, answer(200, page(stockRows(12))));
            return new InventoryScreen(s.services(), std::nullopt);
        });
    }
}

// Four states of the screen: no match for a search, a server error with a message in both
// languages, inline listening for a scan, and loading.
TEST(InventoryPagesGalleryTest, TheScreenEmptyErrorAndListening) {
    gallery(QStringLiteral("inventory_screen_empty_1400"), QSize(1400, 900), [](ScreensWorld& s) -> QWidget* {
        s.w.world.server.on("GET", kStockPath, answer(200, page({})));
        return new InventoryScreen(s.services(), QStringLiteral("zzz"));
    });
    gallery(QStringLiteral("inventory_screen_error_800"), QSize(800, 900), [](ScreensWorld& s) -> QWidget* {
        s.w.world.server.on("GET", kStockPath, answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Stock is unavailable"}, {"ar", "المخزون غير متاح"}}}})));
        return new InventoryScreen(s.services(), std::nullopt);
    });
    gallery(QStringLiteral("inventory_screen_listening_1400"), QSize(1400, 900), [](ScreensWorld& s) -> QWidget* {
        s.w.world.server.on("GET", kStockPath, answer(200, page(stockRows(5))));
        // Listening is started in the preparation step, once the stock has loaded.
        return new InventoryScreen(s.services(), std::nullopt);
    }, [](ScreensWorld&, QWidget* page) { static_cast<InventoryScreen*>(page)->startInlineListening(); });
    // The builder and the gallery share this hold: the builder attaches it to the answer, the
    // gallery waits on it and releases it after the last picture.
    auto stock = std::make_shared<test_support::AnswerHold>();
    gallery(QStringLiteral("inventory_screen_loading_800"), QSize(800, 900), [stock](ScreensWorld& s) -> QWidget* {
        LoopbackHttpServer::Response slow = answer(200, page(stockRows(5)));
        slow.hold = stock;
        s.w.world.server.on("GET", kStockPath, slow);
        return new InventoryScreen(s.services(), std::nullopt);
    }, {}, stock);
}

TEST(InventoryPagesGalleryTest, TheFilterSheetAndTheColumnsMenu) {
    for (QSize size : {QSize(1400, 900), QSize(800, 900)}) {
        gallery(QStringLiteral("inventory_filter_sheet_%1").arg(size.width()), size, [](ScreensWorld& s) -> QWidget* {
            // The filter button stands alone in a plain host, pushed to the top and the leading
            // edge by the layout, so the picture needs no full screen behind the sheet.
            auto* host = new QWidget;
            auto* layout = new QVBoxLayout(host);
            layout->addWidget(new InventoryFilterButton(*s.bloc, s.clock), 0, Qt::AlignTop | Qt::AlignLeading);
            return host;
        }, [](ScreensWorld& s, QWidget* page) {
            InventoryFilter filter;
            filter.active = InventoryActiveFilter::active;
            // Applied before the sheet opens, so that the sheet is drawn with a filter already
            // chosen.
            s.bloc->applyFilter(filter);
            s.settle();
            auto* button = dynamic_cast<InventoryFilterButton*>(page->findChild<QWidget*>(QStringLiteral("inventoryFilterButton")));
            if (button) button->openSheet();
        });
    }
    gallery(QStringLiteral("inventory_columns_menu"), QSize(1400, 900), [](ScreensWorld& s) -> QWidget* {
        s.w.world.server.on("GET", kStockPath, answer(200, page(stockRows(6))));
        return new InventoryScreen(s.services(), std::nullopt);
    }, [](ScreensWorld& s, QWidget* page) {
        auto* screen = static_cast<InventoryScreen*>(page);
        // The columns menu needs the wide body and its state manager, and the wait covers both, as
        // neither has to exist right after the build.
        test_support::waitUntil([&] { return screen->wideBody() && screen->wideBody()->stateManager(); });
        s.settle();
        screen->wideBody()->openColumnsMenu();
    });
}

TEST(InventoryPagesGalleryTest, AddStockRoutedAndInTheSheet) {
    gallery(QStringLiteral("inventory_add_prompt_routed"), QSize(1400, 900),
            [](ScreensWorld& s) -> QWidget* { return new InventoryAddProductPage(s.services(), false); });
    // The builder returns an empty widget that only serves as host; the preparation step opens the
    // sheet over it.
    gallery(QStringLiteral("inventory_add_open_tile_sheet"), QSize(1400, 900), [](ScreensWorld&) -> QWidget* { return new QWidget; },
            [](ScreensWorld& s, QWidget* page) {
                s.w.world.server.on("GET", kItemsPath, answer(200, catalog(stockRows(4))));
                auto* add = new InventoryAddProductPage(s.services(), true);
                // The coroutine finishes only when the sheet is closed, so it is detached;
                // awaiting it here would block the picture. The host and the content are passed as
                // parameters because the lambda itself is gone after this statement, while
                // parameters live on in the coroutine's frame. The QPointer turns null if the host
                // is destroyed.
                detached([](QPointer<QWidget> host, QWidget* content) -> QCoro::Task<> {
                    if (host) co_await AppModal::sideSheet(host, content, QStringLiteral("Add Product"), 1.0 / 3.0, SideSheetModalOptions{});
                }(page, add));
                s.settle();
                s.bloc->sourceCatalogSearchChanged(QStringLiteral("Item"));
                // The result list exists only once the search has been answered; row 1, the second
                // product, is then opened.
                test_support::waitUntil([&] { return add->results() != nullptr; });
                add->results()->toggleRow(1);
            });
    gallery(QStringLiteral("inventory_add_scan_review"), QSize(800, 900), [](ScreensWorld& s) -> QWidget* {
        s.w.world.server.on("GET", kItemsPath, answer(200, catalog({Row{7, 20, 10, "SKU-7", "700"}})));
        return new InventoryAddProductPage(s.services(), false);
    }, [](ScreensWorld&, QWidget* page) {
        auto* add = static_cast<InventoryAddProductPage*>(page);
        // Scan mode has to be on before the code is handed in, so that the page shows a review of
        // the scanned item.
        add->setMode(InventoryAddProductPage::Mode::scan);
        test_support::await(add->onScanned(QStringLiteral("700")));
    });
    // Brings two states into one picture: a product added a moment ago and an error for a code
    // that isn't found.
    gallery(QStringLiteral("inventory_add_scan_error_and_added"), QSize(800, 900), [](ScreensWorld& s) -> QWidget* {
        // Set again for every case, since the preparation of the case before left the catalogue
        // empty.
        s.w.world.server.on("GET", kItemsPath, answer(200, catalog({Row{7, 20, 10, "SKU-7", "700"}})));
        s.w.world.server.on("POST", kAddPath, answer(200, json(QJsonObject{{"message", QJsonObject{{"en", "Added"}}}})));
        return new InventoryAddProductPage(s.services(), false);
    }, [](ScreensWorld& s, QWidget* page) {
        auto* add = static_cast<InventoryAddProductPage*>(page);
        add->setMode(InventoryAddProductPage::Mode::scan);
        test_support::await(add->onScanned(QStringLiteral("700")));
        if (add->reviewTile()) add->reviewTile()->panel()->submit();
        // The add must be listed before the next scan, or the picture might lack the "Added" part.
        test_support::waitUntil([&] { return !add->recentScans().isEmpty(); });
        // The second scan must find nothing, so the catalogue is emptied after the first product
        // has been looked up and added.
        s.w.world.server.on("GET", kItemsPath, answer(200, catalog({})));
        test_support::await(add->onScanned(QStringLiteral("999")));
    });
}

TEST(InventoryPagesGalleryTest, TheReviewModalAndTheCameraPages) {
    gallery(QStringLiteral("inventory_review_modal"), QSize(1400, 900), [](ScreensWorld&) -> QWidget* { return new QWidget; },
            [](ScreensWorld& s, QWidget* page) {
                // Built by hand, because the modal takes an item directly and no lookup is
                // involved. Dereferencing the parsed price relies on the literal being a valid
                // amount.
                InventoryItemEntity item;
                item.itemId = 7;
                item.quantity = 12;
                item.sku = QStringLiteral("SKU-7");
                item.barcode = QStringLiteral("700");
                item.name = LocalizedTextModel{QStringLiteral("Item 7"), QStringLiteral("صنف 7")};
                item.priceWithTax = *Money::parse(u"14.95");
                // Detached for the same reason as the side sheet: the review ends only when the
                // modal closes. The shared pointer passed by value keeps the bloc alive for as
                // long as the coroutine runs.
                detached([](QPointer<QWidget> p, std::shared_ptr<InventoryBloc> bloc, InventoryItemEntity i) -> QCoro::Task<> {
                    if (p) (void)co_await AddProductTile::showReview(p, *bloc, i);
                }(page, s.bloc, item));
            });
    // Neither scanner page is given a camera factory here, so both are drawn in their state
    // without a camera.
    gallery(QStringLiteral("inventory_add_scanner_no_camera"), QSize(800, 900),
            [](ScreensWorld& s) -> QWidget* { return new InventoryAddScannerPage(s.services()); });
    gallery(QStringLiteral("inventory_scanner_no_camera"), QSize(800, 900),
            [](ScreensWorld& s) -> QWidget* { return new InventoryScannerPage(s.services()); });
}

// The chosen scan mode's text on its primary pill stays readable in both themes.
TEST(InventoryPagesGalleryTest, TheChosenScanModeIsReadableOnItsPill) {
    ScreensWorld s;
    for (const bool dark : {false, true}) {
        ThemedWindow themed(GalleryCase{dark, "ar"});
        ASSERT_TRUE(themed.ready());
        auto* session = new AppSessionScope(s.w.world.session.get());
        themed.scope().setChild(session);
        auto* page = new InventoryAddScannerPage(s.services());
        session->setChild(page);
        themed.window().resize(800, 900);
        themed.window().show();
        QApplication::processEvents();
        auto* single = page->findChild<QAbstractButton*>(QStringLiteral("modeSingle"));
        ASSERT_NE(single, nullptr);
        // The single mode is the one chosen at the start; if that changed, the measurement below
        // would be of an unchosen button.
        ASSERT_TRUE(single->isChecked());
        const QImage picture = single->grab().toImage();
        // Inside the pill: its fill and the text's ink only.
        const int r = picture.height() / 2;
        // Sampled at the middle of the width but only three pixels down, above the text, so that
        // it hits the fill and not a letter.
        const QColor fill = picture.pixelColor(picture.width() / 2, 3);
        // Starts from 1, the ratio of a colour with itself. The highest ratio is kept because the
        // edges of letters blend into the fill and would give lower values; the strongest pixel
        // comes closest to the real ink.
        double best = 1;
        for (int y = 3; y < picture.height() - 3; ++y)
            for (int x = r; x < picture.width() - r; ++x) best = std::max(best, WcagContrast::ratio(picture.pixelColor(x, y), fill));
        EXPECT_GE(best, 3.0) << (dark ? "dark" : "light") << " on " << fill.name().toStdString();
        themed.scope().setChild(nullptr);
        QApplication::processEvents();
    }
}

}  // namespace
