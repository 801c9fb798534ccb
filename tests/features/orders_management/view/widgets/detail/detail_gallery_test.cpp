/*
 * Renders the order detail sections in each gallery case at two window widths, checks every
 * picture with galleryProblems and saves it as an image. The test fills one main order and one
 * sub-order with the values the sections display, then hands freshly built pages to shoot, which
 * mounts, lays out, checks, saves and deletes them one at a time. All shots of a case share one
 * themed window, so a page has to be detached before the next is mounted. The clock is fixed and
 * motion is reduced, so neither the time of day nor a running animation changes a picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"
#include "features/orders_management/view/widgets/detail/detail_order_info_section.h"
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/cards/app_section_card.h"

using namespace orders_view_fixtures;

namespace {

class DetailGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Takes over page and deletes it at the end, so a caller must not touch the page or its
    // sections afterwards. The checks are EXPECTs, which do not return, so the clean-up runs even
    // when a picture fails.
    void shoot(ThemedWindow& themed, QWidget* page, int width, int height, const GalleryCase& c, const QString& stem) {
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(width, height);
        window.show();
        // Handling the first batch of events can post new ones, such as layout requests, and the
        // second pass delivers those before the picture is checked.
        QApplication::processEvents();
        QApplication::processEvents();
        const QStringList data{QStringLiteral("Sara Ali"), QStringLiteral("Olaya St, Riyadh"), QStringLiteral("5 Mar, 4 - 6 PM"),
                               QStringLiteral("Riyadh Store"), QStringLiteral("Olaya Pickup"), QStringLiteral("Jeddah Hub"),
                               QStringLiteral("Omar"), QStringLiteral("Drinks"), QStringLiteral("Dairy"), QStringLiteral("Bakery"),
                               QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3"), QStringLiteral("Item 4")};
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        // The macro is joined to the folder name as adjacent literals at compile time, so it has
        // to be defined as a string literal.
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), stem);
        EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        // The scope lets go of the page before the delete; otherwise it would still refer to a
        // destroyed widget when the next page is set.
        themed.scope().setChild(nullptr);
        delete page;
    }

    // The layout makes page the parent of each widget, so deleting the page deletes the sections
    // too. The stretch takes the spare height and keeps the sections together at the top.
    static QWidget* column(std::initializer_list<QWidget*> widgets) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(14);
        for (QWidget* w : widgets) layout->addWidget(w);
        layout->addStretch(1);
        AppSectionCollapseScope::provide(page, false);
        return page;
    }
};

// Four pages at two widths give eight pictures for each gallery case.
TEST_P(DetailGalleryTest, SectionsItemsAndCodesWideAndNarrow) {
    const GalleryCase c = GetParam();
    // Both guards are built before the window and so outlive it.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 0)).toUTC()};
    OrderFlagTicker ticker(clock);

    auto order = mainOrder(1042, QStringLiteral("processing"));
    mainOf(order).driver = QJsonObject{{QStringLiteral("name"), QStringLiteral("Omar")}, {QStringLiteral("phone_number"), QStringLiteral("+966511111111")}};
    mainOf(order).invoiceFileLink = QStringLiteral("https://docs.example.com/i/1042.pdf");
    order->qrData = QStringLiteral("pickup:1042");
    // The amounts agree with each other: 50 plus 15 percent is 57.50.
    for (OrderItemEntity& line : order->items) {
        line.rowTotalInclTax = QStringLiteral("57.50");
        line.subTotal = QStringLiteral("50");
        line.taxPercent = 15;
    }
    auto sub = subOrder(77, QStringLiteral("ready for pickup"));
    subOf(sub).waybillFileLink = QStringLiteral("https://docs.example.com/w/77.pdf");

    for (const int width : {1400, 800}) {
        const QString suffix = QString::number(width);
        shoot(themed,
              column({new DetailOrderInfoSection(order, std::nullopt, ticker), new DetailClientSection(mainOf(order).customer),
                      new DetailDriverSection(order), new DetailPricingFooter(mainOf(order), order->items)}),
              width, width > 1000 ? 1000 : 1500, c, QStringLiteral("order_detail_sections_") + suffix);
        shoot(themed,
              column({new DetailItemsSection(order->items, false, {}),
                      new DetailItemsSection(order->items, true, {}, [] {})}),
              width, width > 1000 ? 700 : 1300, c, QStringLiteral("order_detail_items_") + suffix);
        shoot(themed, column({new OrderPickupQrSection(order, {}), new SubOrderWaybillSection(sub, {})}), width, 560, c,
              QStringLiteral("order_detail_codes_") + suffix);
        // Outside a collapse scope (a modal) the wide summary stands untitled.
        auto* modal = new QWidget;
        auto* modalColumn = new QVBoxLayout(modal);
        modalColumn->addWidget(new DetailPricingFooter(mainOf(order), order->items, true));
        modalColumn->addStretch(1);
        shoot(themed, modal, width, 400, c, QStringLiteral("order_detail_pricing_modal_") + suffix);
    }
}

// Names each case by theme and language, such as dark_ar, because gtest wants unique names made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, DetailGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
