/*
 * Checks the figures shown when a cashier session is closed, from their sources to the rule that
 * allows closing. Figures are filled from the server's summary first and from the device's own
 * orders and tenders where a number is missing. The load tests run the same path through a
 * temporary database and a loopback HTTP server, and the values test covers the gate on the close
 * button. The last test starts the daily report twice to show that overlapping requests yield one
 * printout.
 */
#include "features/point_of_sale/view/close_session/close_session_figures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/components/database/app_database.h"
#include "core/env/env.h"
#include "features/point_of_sale/application/close_session_use_case.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/support/fake_print_platform.h"
#include "features/point_of_sale/application/daily_sales_report.h"
#include "features/point_of_sale/data/services/x_report_fixture.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/sync_tenant.h"
#include "support/temp_database.h"

namespace {

using namespace close_session_figures;

// The text must parse, because the optional result is dereferenced without a check.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// An open session with 200 of opening cash. The server case below sends another opening amount, so
// a mix-up of the two sources would show.
db::PosSession row() {
    db::PosSession session;
    session.id = 41;
    session.openedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    session.status = QStringLiteral("open");
    session.openingCashAmount = 200;
    session.cashierInfo = QStringLiteral(R"({"name":"Sara","employee_id":"E-7"})");
    return session;
}

TEST(CloseSessionFigures, ServerSummaryFirstEachMissingNumberFromTheDevice) {
    // The two device sources agree: 20.25 by card and 37.25 in cash make the 57.5 of total sales.
    const SessionSalesSummary local{.orderCount = 3, .totalSales = 57.5};
    const TenderTotals tenders{{QStringLiteral("Card"), 20.25}, {QStringLiteral("Cash"), 37.25}};

    // With no summary at all, cash and card come from the tender totals by name, count and gross
    // from the sales summary, and opening cash and cashier from the session row.
    const CloseSessionData offline = fill(row(), std::nullopt, local, tenders);
    EXPECT_EQ(offline.sessionId, 41);
    EXPECT_EQ(offline.openingCashAmount, m("200"));
    EXPECT_EQ(offline.cashPaymentsTotal, m("37.25"));
    EXPECT_EQ(offline.cardPaymentsTotal, m("20.25"));
    EXPECT_EQ(offline.totalSalesCount, 3);
    EXPECT_EQ(offline.grossSalesAmount, m("57.5"));
    EXPECT_EQ(offline.cashierName, QStringLiteral("Sara"));
    EXPECT_EQ(offline.cashierEmployeeId, QStringLiteral("E-7"));

    // Amounts arrive as JSON numbers or as strings, and both forms are read. They differ from the
    // device's figures, so each check shows that the server's number won.
    const QJsonObject full{{"opening_cash_amount", 100.50}, {"cash_payments_total", "12.40"},
                           {"card_payments_total", 3}, {"total_sales_count", 7.9}, {"gross_sales_amount", 99.99}};
    const CloseSessionData server = fill(row(), full, local, tenders);
    EXPECT_EQ(server.openingCashAmount, m("100.50"));  // not cut to 100
    EXPECT_EQ(server.cashPaymentsTotal, m("12.40"));
    EXPECT_EQ(server.cardPaymentsTotal, m("3"));
    // A fractional count is cut, not rounded: 7.9 becomes 7.
    EXPECT_EQ(server.totalSalesCount, 7);
    EXPECT_EQ(server.grossSalesAmount, m("99.99"));

    // A summary lacking numbers does not block: those figures are the device's.
    const CloseSessionData partial =
        fill(row(), QJsonObject{{"cash_payments_total", 1}, {"gross_sales_amount", QJsonValue()}}, local, tenders);
    // An absent key and an explicit null are treated alike. Gross is null here and falls back to
    // 57.5, while card and count are absent and fall back to 20.25 and 3.
    EXPECT_EQ(partial.cashPaymentsTotal, m("1"));
    EXPECT_EQ(partial.cardPaymentsTotal, m("20.25"));
    EXPECT_EQ(partial.grossSalesAmount, m("57.5"));
    EXPECT_EQ(partial.totalSalesCount, 3);

    // With no source for a number the result is zero, not a failure.
    const CloseSessionData empty = fill(db::PosSession{}, std::nullopt, std::nullopt, {});
    EXPECT_TRUE(empty.openingCashAmount.isZero());
    EXPECT_EQ(empty.totalSalesCount, 0);
}

TEST(CloseSessionFigures, CashierReadsNameAndIdAndShowsADashWhenUnknown) {
    // employee_id wins over id, and a numeric id becomes text, so a name with id 3 shows as "Sara
    // (3)". An id without a name stands alone without brackets. JSON that is not an object, text
    // that is not JSON and no info at all give an empty cashier and the dash.
    const struct {
        std::optional<QString> info;
        Cashier cashier;
        QString shown;
    } cases[] = {
        {QStringLiteral(R"({"name":"Sara","employee_id":"E-7","id":3})"), {"Sara", "E-7"}, "Sara (E-7)"},
        {QStringLiteral(R"({"name":"Sara","id":3})"), {"Sara", "3"}, "Sara (3)"},
        {QStringLiteral(R"({"name":"Sara"})"), {"Sara", ""}, "Sara"},
        {QStringLiteral(R"({"employee_id":12})"), {"", "12"}, "12"},
        {QStringLiteral("[1,2]"), {}, "—"},
        {QStringLiteral("not json"), {}, "—"},
        {std::nullopt, {}, "—"},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output, since all the cases share the same two
        // expectations.
        SCOPED_TRACE(c.info.value_or(QStringLiteral("<none>")).toStdString());
        const Cashier cashier = cashierOf(c.info);
        EXPECT_EQ(cashier, c.cashier);
        EXPECT_EQ(cashierText(cashier.name, cashier.employeeId), c.shown);
    }
}

TEST(CloseSessionFigures, CountFieldsKeepTwoDecimalsAndDifferencesCountInCents) {
    // Extra decimals are cut, so 12.345 gives 12.34 where rounding half up would give 12.35.
    EXPECT_EQ(countFieldText(QStringLiteral("12.345")), QStringLiteral("12.34"));
    // Reading stops at the first character that does not fit and keeps what came before: the
    // letter here, the second point in the next case, and the leading minus after that, which
    // leaves nothing.
    EXPECT_EQ(countFieldText(QStringLiteral("1a2")), QStringLiteral("1"));
    EXPECT_EQ(countFieldText(QStringLiteral("1.2.3")), QStringLiteral("1.2"));
    EXPECT_EQ(countFieldText(QStringLiteral("-5")), QString());
    // A lone point can be present while the user is still typing, so it counts as zero, as an
    // empty field does.
    EXPECT_TRUE(countedAmount(QStringLiteral(".")).isZero());
    EXPECT_TRUE(countedAmount(QString()).isZero());
    EXPECT_EQ(countedAmount(QStringLiteral("12.345")), m("12.34"));

    // A difference counts from one whole cent, after anything smaller is cut off. So 0.005 is not
    // rounded up to a cent, and -0.0099 shows as 0.00 without a minus sign. Real differences carry
    // their sign, plus included.
    const struct {
        const char* difference;
        bool counts;
        const char* text;
    } cases[] = {{"0.01", true, "+0.01"},   {"-3.5", true, "-3.50"},   {"-0.004", false, "0.00"},
                 {"0.004", false, "0.00"},  {"0", false, "0.00"},      {"12.3", true, "+12.30"},
                 {"0.005", false, "0.00"},  {"-0.0099", false, "0.00"}, {"-0.01", true, "-0.01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difference);
        EXPECT_EQ(isDifference(m(c.difference)), c.counts);
        EXPECT_EQ(fmtDiff(m(c.difference)), QString::fromUtf8(c.text));
    }
    // 10.01 counted against 10.00 expected is a difference, not "All amounts match".
    EXPECT_TRUE(isDifference(m("10.01") - m("10.00")));
}

TEST(CloseSessionValues, SignalsChangesAndGatesClose) {
    // The counted cash starts at the amount passed in, and -1 stands for pending orders that have
    // not been counted yet.
    CloseSessionValues values(m("210"));
    EXPECT_EQ(values.countedCash(), m("210"));
    EXPECT_EQ(values.pendingOrders(), -1);
    EXPECT_TRUE(values.closeEnabled());  // no count yet does not block

    QSignalSpy pending(&values, &CloseSessionValues::pendingOrdersChanged);
    // Setting the same number twice must signal once, so the setter has to compare before it
    // emits.
    values.setPendingOrders(3);
    values.setPendingOrders(3);
    EXPECT_EQ(pending.count(), 1);
    EXPECT_FALSE(values.closeEnabled());
    values.setPendingOrders(0);
    EXPECT_TRUE(values.closeEnabled());

    // Orders are back at zero here, so the difference alone blocks closing from now on.
    values.setHasDifference(true);
    EXPECT_FALSE(values.closeEnabled());
    values.setAllowDifference(true);
    // Allowing the difference is not enough: a note is needed too, and one made of spaces counts
    // as empty.
    values.setClosingNote(QStringLiteral("   "));
    EXPECT_FALSE(values.closeEnabled());
    values.setClosingNote(QStringLiteral("Till short"));
    EXPECT_TRUE(values.closeEnabled());
}


namespace load_test {

using test_support::await;

LoopbackHttpServer::Response json(int status, const QByteArray& body) { return {status, body, "application/json", {}, {}, {}}; }

class CloseSessionLoadTest : public ::testing::Test {
protected:
    // The token stored with the session is the one expected later in the Authorization header, as
    // "Bearer pat-7".
    void addSession(qint64 id, const QString& status) {
        auto row = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), status);
        row.id = id;
        row.openingCashAmount = 50;
        row.personalAccessToken = QStringLiteral("pat-7");
        await(temp.db().sessionDao().upsertRemoteSession(row));
    }
    std::optional<CloseSessionData> load() {
        // The database's own access objects, not owned here.
        std::shared_ptr<SessionDao> sessions(std::shared_ptr<void>(), &temp.db().sessionDao());
        // An empty owner paired with a real pointer gives a non-null shared_ptr that never deletes
        // its target.
        std::shared_ptr<OrdersDao> orders(std::shared_ptr<void>(), &temp.db().ordersDao());
        CloseSessionUseCase useCase(sessions, remote, orders, nullptr, nullptr);
        return await(useCase.figures()).value();
    }

    LoopbackHttpServer server;
    // Needs the port of the server, so the server must be declared first. The remote data source
    // below in turn needs this client.
    SyncTenantClient tenant{server.port()};
    test_support::TempDatabase temp;
    std::shared_ptr<PosSessionRemoteDataSource> remote = std::make_shared<PosSessionRemoteDataSource>(tenant.client);
};

TEST_F(CloseSessionLoadTest, NoOpenSessionGivesNothingAndAFailedSummaryUsesTheDevicesFigures) {
    // A closed session does not count as a current one, and the use case must stop before it sends
    // a request.
    addSession(5, QStringLiteral("closed"));
    EXPECT_FALSE(load());
    EXPECT_EQ(server.requestCount(), 0);

    addSession(7, QStringLiteral("open"));
    // A server error is not passed on as a failure: the figures still come, with the 50 of the
    // session row and a count of zero, as no orders are stored.
    server.on(QStringLiteral("POST"), u'/' + Env::posSyncPull(), json(500, R"({"message":"down"})"));
    const std::optional<CloseSessionData> offline = load();
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->sessionId, 7);
    EXPECT_EQ(offline->openingCashAmount, *Money::parse(u"50"));
    EXPECT_EQ(offline->totalSalesCount, 0);
    EXPECT_EQ(server.lastRequest().header("Authorization"), QStringLiteral("Bearer pat-7"));

    // Answers the same route with a good summary from now on, its numbers wrapped in "data".
    server.on(QStringLiteral("POST"), u'/' + Env::posSyncPull(),
              json(200, R"({"data":{"opening_cash_amount":100.5,"total_sales_count":4,"gross_sales_amount":80}})"));
    const std::optional<CloseSessionData> online = load();
    ASSERT_TRUE(online);
    EXPECT_EQ(online->openingCashAmount, *Money::parse(u"100.50"));
    EXPECT_EQ(online->totalSalesCount, 4);
    EXPECT_EQ(online->grossSalesAmount, *Money::parse(u"80"));
    // The reply has no cash total, so this is the device's figure, zero without stored tenders.
    EXPECT_TRUE(online->cashPaymentsTotal.isZero());
}

}  // namespace load_test

namespace report_test {

TEST(DailySalesReport, TwoQuickTapsMakeOneReportNamedForTheSession) {
    XReportSales sales;
    sales.openSession(std::nullopt);
    auto platform = std::make_shared<FakePrintPlatform>();
    DailySalesReport report(std::make_shared<XReportDataBuilder>(nullptr, nullptr, Clock::system()),
                            std::make_shared<XReportPdfService>(), sales.orders, sales.sessions, platform);
    CloseSessionData data;
    data.sessionId = XReportSales::kSession;
    // Deliberately not awaited, so the report is still under way when the second request comes.
    auto first = report.generate(nullptr, QStringLiteral("en"), data);
    // True without the event loop having run, so the flag is set before the first suspension. That
    // is what lets the second call be turned away.
    EXPECT_TRUE(report.generating());
    EXPECT_EQ(test_support::await(report.generate(nullptr, QStringLiteral("en"), data)), std::nullopt);
    EXPECT_EQ(test_support::await(std::move(first)), std::nullopt);
    EXPECT_FALSE(report.generating());
    // Both calls return nullopt, so the platform's call list is what shows that one dialog was
    // opened and not two.
    EXPECT_EQ(platform->calls, (std::vector<QString>{QStringLiteral("dialog:X_Report_POS_42")}));
}

}  // namespace report_test

}  // namespace
