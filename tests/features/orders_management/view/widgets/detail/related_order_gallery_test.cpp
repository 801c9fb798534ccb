/*
 * Renders the sub-order and parent sections, the main order modal and the sub-order drawer to
 * pictures, checks every picture for problems and saves it. The test builds one set of orders with
 * a fixed clock, then hands shoot() a small builder for each picture. shoot() puts a fresh page
 * into the shared window, lets the builder fill it, grabs the window and takes the page away
 * again. One gallery case gives eight pictures at width 1400 and eight more at 800, and each stage
 * comes from values passed in, not from loading.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/main_order_details_modal.h"
#include "features/orders_management/view/widgets/detail/sub_order_details_drawer.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/modals/app_modal.h"

using namespace orders_view_fixtures;

namespace {

class RelatedOrderGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // The content is built under the page, as the launchers build it under their opener.
    void shoot(ThemedWindow& themed, const std::function<QWidget*(QWidget*)>& make, int width, int height, const GalleryCase& c,
               const QString& stem, bool collapsedScope = false, bool fill = false) {
        // Without a parent at first: shoot() takes the page back out of the scope at the end and
        // deletes it, so no picture finds the widgets of the one before.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(16, 16, 16, 16);
        if (collapsedScope) AppSectionCollapseScope::provide(page, false);
        // The page has to sit in a sized, shown window before make() runs, because the modal and
        // drawer builders ask related_order::isCompact(page) and choose their layout by the
        // answer.
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(width, height);
        window.show();
        // With stretch 1 and no vertical alignment the content takes the full height; the other
        // branch keeps it at its own height at the top. AlignLeading holds it at its own width in
        // both, on the right in a right-to-left layout.
        if (fill) layout->addWidget(make(page), 1, Qt::AlignLeading);
        else layout->addWidget(make(page), 0, Qt::AlignTop | Qt::AlignLeading);
        // Handling one round of events can post new ones, such as layout requests, so a few rounds
        // run before the check and the grab.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        const QStringList data{QStringLiteral("Sara Ali"), QStringLiteral("Olaya St, Riyadh"), QStringLiteral("Riyadh Store"),
                               QStringLiteral("Jeddah Hub"), QStringLiteral("Drinks"), QStringLiteral("Dairy"),
                               QStringLiteral("Bakery"), QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3"),
                               QStringLiteral("Item 4"), QStringLiteral("Omar"), QStringLiteral("Processing"),
                               QStringLiteral("Cash On Delivery"), QStringLiteral("Home Delivery"), QStringLiteral("05 Mar 2026"), QStringLiteral("04 Mar 2026"), QStringLiteral("03 Mar 2026"),
                               QStringLiteral("Riyadh Store → Jeddah Hub"), QStringLiteral("pending"),
                               QStringLiteral("ready for pickup"), QStringLiteral("processing")};
        // EXPECT lets the function go on after a problem, so the picture in question is still
        // saved for a look and the page is still removed.
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), stem);
        EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        themed.scope().setChild(nullptr);
        delete page;
    }
};

TEST_P(RelatedOrderGalleryTest, SectionsModalAndDrawerWideAndNarrow) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 0))};

    auto main = mainOrder(1042, QStringLiteral("processing"));
    main->isFull = true;
    // Three rows with one odd one out: i = 1 gives id 771, status "ready for pickup" and day 4,
    // while 770 and 772 are pending on days 5 and 3.
    for (int i = 0; i < 3; ++i) {
        auto sub = subOrder(770 + i, i == 1 ? QStringLiteral("ready for pickup") : QStringLiteral("pending"), 1042,
                            local(5 - i, 10, 30));
        sub->localizedStatus = i == 1 ? BilingualMessage{QStringLiteral("Ready"), QStringLiteral("جاهز")}
                                      : BilingualMessage{QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")};
        mainOf(main).subOrders.append(sub);
    }
    auto sub = subOrder(77, QStringLiteral("pending"));
    sub->localizedStatus = BilingualMessage{QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")};
    sub->qrData = QStringLiteral("SUB-77");
    subOf(sub).driver = QJsonObject{{QStringLiteral("name"), QStringLiteral("Omar")}, {QStringLiteral("phone_number"), QStringLiteral("0551111111")}};
    ParentOrderSummary& parent = *subOf(sub).parent;
    parent.id = 1042;
    parent.status = QStringLiteral("processing");
    parent.quantity = 6;
    parent.createdAt = local(4, 9, 0);
    parent.source = OrderLocationEntity{3, BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")}};
    const RelatedOrderDeps deps{nullptr, &clock, {}};

    for (const int width : {1400, 800}) {
        const QString suffix = QString::number(width);
        shoot(themed, [&](QWidget* page) {
            auto* holder = new QWidget(page);
            // The page's margins take 16 on each side, so 1400 leaves 1368 and 800 leaves 768.
            // Without this minimum the leading alignment would shrink the column to its size hint.
            holder->setMinimumWidth(width - 32);
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(16);
            column->addWidget(new DetailSubOrdersSection(mainOf(main).subOrders, std::nullopt, false, [](OrderPtr) {}, &clock, holder));
            column->addWidget(new SubOrderParentSection(sub, std::nullopt, [](int, OrderPtr) {}, &clock, holder));
            return holder;
        }, width, 700, c, QStringLiteral("order_related_sections_") + suffix, true);

        const auto modal = [&](const QString& stage, OrderDetailSection detail) {
            // Framed under its title, as the modal shows it.
            shoot(themed, [&](QWidget* page) {
                auto* content = new MainOrderDetailsModal(detail, std::nullopt, related_order::isCompact(page), &clock, page);
                return AppModal::framed(page, content, c.arabic() ? QStringLiteral("تفاصيل الطلب") : QStringLiteral("Order Details"),
                                        std::nullopt, false, true);
            }, width, detail.order ? 2000 : 420, c, QStringLiteral("order_main_modal_%1_%2").arg(stage, suffix), false, true);
        };
        modal(QStringLiteral("loading"), OrderDetailSection{nullptr, true, std::nullopt});
        modal(QStringLiteral("refreshing"), OrderDetailSection{main, true, std::nullopt});
        modal(QStringLiteral("loaded"), OrderDetailSection{main, false, std::nullopt});
        // The engaged optional is what marks the failure; the other three stages pass nullopt.
        modal(QStringLiteral("error"), OrderDetailSection{nullptr, false, QString()});

        // The "waiting" stage builds only the spinner and reads neither sub nor loading; the other
        // two share the drawer and differ by the loading flag alone.
        const auto drawer = [&](const QString& stage, bool loading) {
            shoot(themed, [&](QWidget* page) {
                QWidget* content = stage == u"waiting" ? subOrderDetailSpinner(related_order::isCompact(page), page)
                                                       : new SubOrderDetailsDrawer(sub, std::nullopt, loading, related_order::isCompact(page), deps, page);
                return AppModal::framed(page, content, c.arabic() ? QStringLiteral("تفاصيل الطلب الفرعي") : QStringLiteral("Sub Order Details"),
                                        std::nullopt, false, true);
            }, width, stage == u"waiting" ? 360 : 1500, c, QStringLiteral("order_sub_drawer_%1_%2").arg(stage, suffix), false, true);
        };
        drawer(QStringLiteral("waiting"), true);
        drawer(QStringLiteral("loading"), true);
        drawer(QStringLiteral("loaded"), false);
    }
}

// The suffix becomes part of the test name, where gtest wants unique names of letters, digits and
// underscores, so no two cases may share both theme and language.
INSTANTIATE_TEST_SUITE_P(AllCases, RelatedOrderGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
