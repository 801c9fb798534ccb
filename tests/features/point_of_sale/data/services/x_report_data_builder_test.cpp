/*
 * Checks how an X report is assembled from a session's stored orders, the session snapshot, the
 * closing summary and the tenant logo. XReportSales fills a real database, the fixture adds a
 * snapshot, a manual clock and a logo cache in a temporary directory, and build() runs the builder
 * over all of them. Sales sections, VAT, discounts and payments come from the database rows, while
 * gross sales, cash, card and transaction count come from the summary. Rows and the logo address
 * have to be set before build() is called.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_fixture.h"
#include "support/loopback_http_server.h"

namespace {

using test_support::await;

// The parse result is dereferenced without a check, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class XReportDataBuilderTest : public ::testing::Test {
protected:
    XReportDataBuilderTest() {
        // The snapshot is filled completely before it is stored in the member, and is replaced
        // rather than edited afterwards.
        auto s = std::make_shared<AppSessionSnapshot>();
        LocationEntity location;
        location.nameEn = QStringLiteral("Main Store");
        s->location = location;
        s->deviceName = QStringLiteral("Counter 1");
        snapshot = s;
        ImageCacheConfig config = TenantLogoCacheManager::config();
        // Each test gets its own cache directory, so a logo fetched in one test cannot be served
        // from disk in another.
        config.rootDirectory = cacheDir.path();
        logos = std::make_shared<TenantLogoCacheManager>(std::make_shared<ImageFileCache>(config, clock));
    }

    XReportDataBuilder builder() {
        return XReportDataBuilder(std::make_shared<FunctionSnapshotSource>(snapshot), logos, clock);
    }

    XReportData build(const QString& language = QStringLiteral("en")) {
        // The builder stays in a local until the await returns, because the build is still using
        // it while suspended.
        XReportDataBuilder b = builder();
        return await(b.build(language, sales.orders, sales.sessions, summary));
    }

    void setLogo(const QString& url) {
        // Copies the present snapshot so that location and device name are kept and just the
        // tenant changes. A builder should be made after this call.
        auto s = std::make_shared<AppSessionSnapshot>(*snapshot);
        TenantEntity tenant;
        tenant.logoSquarePath = url;
        s->activeTenant = tenant;
        snapshot = s;
    }

    XReportSales sales;
    ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(18, 0), Qt::UTC)};
    QTemporaryDir cacheDir;
    std::shared_ptr<TenantLogoCacheManager> logos;
    AppSessionSnapshotPtr snapshot;
    // Three transactions and 120.5 gross do not match the orders any test inserts, so a figure
    // that was recomputed from the database instead of copied would be noticed.
    CloseSessionData summary{XReportSales::kSession, m("100"), m("80.5"), m("40"), 3, m("120.5"), {}, {}, {}};
};

TEST_F(XReportDataBuilderTest, GroupsLinesByTheirFirstNamedCategoryAndSumsWhatIsPrinted) {
    sales.openSession(QStringLiteral("{\"name\":\"Sara\",\"id\":7}"));
    sales.category(1, QStringLiteral("{\"en\":\"Drinks\",\"ar\":\"مشروبات\"}"));
    // An empty name cannot head a section: Bread moves on to its next category, and Napkin, which
    // has no other, ends up in Misc.
    sales.category(2, QStringLiteral("{\"en\":\"\"}"));
    sales.category(3, QStringLiteral("{\"en\":\"Bakery\"}"));
    sales.item(10, QStringLiteral("{\"en\":\"Tea\",\"ar\":\"شاي\"}"), QStringLiteral("TEA-1"), {1, 3});
    sales.item(11, QStringLiteral("{\"en\":\"Bread\"}"), std::nullopt, {2, 3});
    sales.item(12, QStringLiteral("Napkin"), std::nullopt, {2});
    const qint64 a = sales.order(1.5, 10, 2.5);
    // The discount label comes from this row: 2.5 of a subtotal of 20 is 12.5%.
    sales.line(a, 10, QStringLiteral("Tea"), 2, 1.005, {}, 20, 2.5);
    // There is no total including tax, so the plain row total of 2.335 is used. The item has no
    // SKU, so the row's standard code becomes the printed code.
    sales.line(a, 11, QStringLiteral("Bread"), 3, std::nullopt, 2.335, 0, 1, QStringLiteral("STD-9"));
    sales.line(a, 12, QStringLiteral("Napkin"), 1, std::nullopt);
    const qint64 b = sales.order(0.5, 4);
    sales.line(b, 10, QStringLiteral("Tea"), 1, 1.005);
    // No catalog item has this id, so the line has no category and lands in Misc. Its name has no
    // English entry, so an English report shows the raw text.
    sales.line(b, -5, QStringLiteral("{\"ar\":\"مخصص\"}"), 4, 3);
    // Idle and approved tenders are counted, while the declined 50 below is left out of the list
    // and of the total.
    sales.tender(a, QStringLiteral("Cash"), 10.005, QStringLiteral("idle"));
    sales.tender(a, QStringLiteral("Card"), 5, QStringLiteral("approved"), QStringLiteral("MADA"));
    sales.tender(b, QStringLiteral("Card"), 50, QStringLiteral("declined"));

    const XReportData report = build();
    EXPECT_EQ(report.sessionLabel, QStringLiteral("Main Store/Counter 1/42"));
    EXPECT_EQ(report.cashierName, QStringLiteral("Sara"));
    EXPECT_EQ(report.employeeId, QStringLiteral("7"));
    ASSERT_EQ(report.categories.size(), 3u);

    const XReportCategorySection& drinks = report.categories[0];
    EXPECT_EQ(drinks.name, QStringLiteral("Drinks"));
    ASSERT_EQ(drinks.items.size(), 2u);
    EXPECT_EQ(drinks.items[0].code, QStringLiteral("TEA-1"));
    EXPECT_EQ(drinks.items[0].name, QStringLiteral("Tea"));
    EXPECT_EQ(drinks.items[0].discountLabel, QStringLiteral("Disc: 12.5%"));
    EXPECT_FALSE(drinks.items[1].discountLabel.has_value());
    EXPECT_EQ(drinks.qty, 3);
    EXPECT_EQ(drinks.total, m("2.02"));  // 1.01 + 1.01 as printed, not 2.01 from 2.010

    const XReportCategorySection& bakery = report.categories[1];
    EXPECT_EQ(bakery.name, QStringLiteral("Bakery"));  // the empty name is skipped
    EXPECT_EQ(bakery.items[0].code, QStringLiteral("STD-9"));
    // The line keeps its exact amount; rounding to 2.34 happens when the section total is summed.
    EXPECT_EQ(bakery.items[0].amount, m("2.335"));
    EXPECT_FALSE(bakery.items[0].discountLabel.has_value());  // subtotal 0

    const XReportCategorySection& misc = report.categories[2];
    EXPECT_EQ(misc.name, QStringLiteral("Misc"));
    ASSERT_EQ(misc.items.size(), 2u);
    EXPECT_EQ(misc.items[0].amount, Money());  // no row totals
    EXPECT_EQ(misc.items[1].name, QStringLiteral("{\"ar\":\"مخصص\"}"));

    // 3 drinks, 3 breads, 1 napkin and 4 of the uncatalogued product.
    EXPECT_EQ(report.totalQty, 11);
    EXPECT_EQ(report.totalSales, drinks.total + bakery.total + misc.total);
    // Sum of the rounded sections: 2.02 + 2.34 + 3.00.
    EXPECT_EQ(report.totalSales, m("7.36"));
    // The rate is derived from the orders: tax 1.5 + 0.5 over taxable 10 + 4, about 14.29%.
    EXPECT_DOUBLE_EQ(report.vatRate, 2.0 / 14.0 * 100);
    EXPECT_EQ(report.vatAmount, m("2"));
    EXPECT_EQ(report.vatTotal, m("2"));
    ASSERT_EQ(report.payments.size(), 2u);
    EXPECT_EQ(report.payments[0].label, QStringLiteral("Cash"));
    EXPECT_EQ(report.payments[1].label, QStringLiteral("Card (MADA)"));
    // 10.005 is rounded to 10.01 before the 5 is added.
    EXPECT_EQ(report.paymentsTotal, m("15.01"));
    // Only the first order has a discount of its own; the discounts on its lines are not counted
    // again.
    EXPECT_EQ(report.discountCount, 1);
    EXPECT_EQ(report.discountTotal, m("2.5"));
    // The fixture stores the opening time in UTC, so this also covers the conversion back to local
    // time.
    EXPECT_EQ(report.openedAt, QDateTime(QDate(2025, 3, 1), QTime(8, 30), Qt::LocalTime));
    EXPECT_EQ(report.generatedAt, clock.now().toLocalTime());
    EXPECT_EQ(report.transactionCount, 3);
    EXPECT_EQ(report.grossSales, m("120.5"));
    EXPECT_EQ(report.cashTotal, m("80.5"));
    EXPECT_EQ(report.cardTotal, m("40"));
    EXPECT_FALSE(report.logo.has_value());
}

TEST_F(XReportDataBuilderTest, DisplayNamesFollowTheLanguage) {
    const QString drinks = QStringLiteral("{\"en\":\"Drinks\",\"ar\":\"مشروبات\"}");
    EXPECT_EQ(XReportDataBuilder::displayName(drinks, QStringLiteral("ar")), QStringLiteral("مشروبات"));
    // A language without an entry falls back to English; text that is not a translation map is
    // returned as it is.
    EXPECT_EQ(XReportDataBuilder::displayName(drinks, QStringLiteral("fr")), QStringLiteral("Drinks"));
    EXPECT_EQ(XReportDataBuilder::displayName(QStringLiteral("Tea"), QStringLiteral("ar")), QStringLiteral("Tea"));
    EXPECT_EQ(XReportDataBuilder::displayName(QString(), QStringLiteral("ar")), QString());
}

TEST_F(XReportDataBuilderTest, AnEmptySessionStillCarriesTheSummaryFigures) {
    const XReportData report = build();
    EXPECT_TRUE(report.categories.empty());
    EXPECT_TRUE(report.payments.empty());
    EXPECT_EQ(report.totalSales, Money());
    // With no taxable amount there is nothing to divide by, so the rate falls back to 15.
    EXPECT_DOUBLE_EQ(report.vatRate, 15);
    EXPECT_EQ(report.discountCount, 0);
    EXPECT_TRUE(report.cashierName.isEmpty());
    EXPECT_EQ(report.openedAt, clock.now().toLocalTime());  // no active session
    EXPECT_EQ(report.grossSales, m("120.5"));
}

TEST_F(XReportDataBuilderTest, AnUnreadableCashierLeavesItEmpty) {
    // Cashier data that cannot be parsed must not stop the report; both cashier fields are simply
    // empty.
    sales.openSession(QStringLiteral("not json"));
    const XReportData report = build();
    EXPECT_TRUE(report.cashierName.isEmpty());
    EXPECT_TRUE(report.employeeId.isEmpty());
}

TEST_F(XReportDataBuilderTest, FetchesTheLogoThroughTheCacheAndDropsOneSlowerThanThreeSeconds) {
    LoopbackHttpServer server;
    const QByteArray png = XReportSales::png();
    server.on(QStringLiteral("GET"), QStringLiteral("/logo.png"), {200, png, "image/png", {}, {}, {}});
    setLogo(server.baseUrl() + QStringLiteral("/logo.png"));
    EXPECT_EQ(build().logo, png);

    // Never answered: the build gives up on it at its time-out.
    auto never = std::make_shared<test_support::AnswerHold>();
    server.on(QStringLiteral("GET"), QStringLiteral("/slow.png"), {200, png, "image/png", {}, {}, never});
    setLogo(server.baseUrl() + QStringLiteral("/slow.png"));
    // Everything the pending build points to is declared before the task, so it is still there
    // when the build finishes.
    XReportDataBuilder b = builder();
    std::optional<XReportData> report;
    // The build is started without awaiting it, because the clock has to be moved while the logo
    // request is still open.
    auto run = [](XReportDataBuilder* b, std::shared_ptr<OrdersDao> orders, std::shared_ptr<SessionDao> sessions,
                  CloseSessionData summary, std::optional<XReportData>* out) -> QCoro::Task<> {
        *out = co_await b->build(QStringLiteral("en"), orders, sessions, summary);
    };
    QCoro::Task<> task = run(&b, sales.orders, sales.sessions, summary, &report);
    // The count includes the earlier request for the first logo. Waiting for the second makes sure
    // the slow fetch is under way before time moves.
    ASSERT_TRUE(server.waitForRequests(2));
    clock.advance(XReportDataBuilder::kLogoTimeout);
    ASSERT_TRUE(test_support::waitUntil([&] { return report.has_value(); }, std::chrono::milliseconds(1000)));
    EXPECT_FALSE(report->logo.has_value());
    // Losing the logo costs nothing else: the rest of the report is still filled in.
    EXPECT_EQ(report->sessionLabel, QStringLiteral("Main Store/Counter 1/42"));
}

}  // namespace
