/*
 * Drives the close-session sheet over a real database, gate and use case, with the session server,
 * printer and card terminal replaced by fakes. CloseSessionWorld builds those parts; a test
 * usually opens a session, sets the server's summary, queues pending orders and then calls open(),
 * which shows the sheet in a themed window and returns it. From there the tests type and click,
 * change outbox entries in the database and wait for the sheet to follow. They end by reading the
 * pages and what the fakes recorded. The gallery tests reuse the same world to save pictures of
 * the summary and PIN pages.
 */
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/application/close_session_use_case.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/repositories/pos_session_gate_repository_impl.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/support/fake_print_platform.h"
#include "features/point_of_sale/view/close_session/close_session_figures.h"
#include "features/point_of_sale/application/daily_sales_report.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_pin_page.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_summary_page.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/await.h"
#include "support/fake_near_pay_service.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/temp_database.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit//widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::await;
using test_support::waitUntil;

namespace {
// A text as read: without the isolates that keep a figure left to right.
QString asRead(QString text) { return text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]"))); }


// Turns a literal into an amount. The result of parse() is dereferenced without a check, so the
// text must be a valid number such as "9.5".
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The server's side of the two session calls: a summary (or a failure) and a close that
// answers as told.
class FakeSessionRemote final : public PosSessionRemoteDataSource {
public:
    FakeSessionRemote() : PosSessionRemoteDataSource(nullptr) {}
    std::optional<QJsonObject> summary;  // none: the call fails
    std::optional<QString> refusal;      // the close fails with this text
    int summaryCalls = 0;
    struct Close {
        qint64 userId;
        QString pin;
        std::optional<QString> reason;
        Money cash;
    };
    std::vector<Close> closes;

    QCoro::Task<QJsonObject> closeSession(std::optional<QString>, qint64 userId, QString pin, qint64,
                                          std::optional<QString> reason, Money cash) override {
        // Recorded before the refusal is looked at, so a refused attempt counts too: the PIN test
        // finds one entry after "Wrong PIN". Because this is a coroutine, the exception reaches
        // whoever awaits the task and not the line that makes the call.
        closes.push_back({userId, pin, reason, cash});
        if (refusal) throw std::runtime_error(refusal->toStdString());
        co_return QJsonObject{{QStringLiteral("id"), 7}};
    }
    QCoro::Task<QJsonObject> fetchSessionSummary(std::optional<QString>) override {
        ++summaryCalls;
        if (!summary) throw std::runtime_error("offline");
        QJsonObject reply = *summary;  // a copy: the task takes its value by moving
        co_return reply;
    }
};

// The arguments are opening cash, cash payments, card payments, number of sales and gross sales.
// They are independent: gross is not worked out from the payments, so a test that shows it has to
// pass a matching figure.
QJsonObject summaryOf(double opening, double cash, double card, int count = 3, double gross = 150) {
    return QJsonObject{{QStringLiteral("opening_cash_amount"), opening},
                       {QStringLiteral("cash_payments_total"), cash},
                       {QStringLiteral("card_payments_total"), card},
                       {QStringLiteral("total_sales_count"), count},
                       {QStringLiteral("gross_sales_amount"), gross}};
}

// An open session in a real database, the gate over it, and the sheet's services.
class CloseSessionWorld {
public:
    // Ties the stored session to the orders of pendingOrders(), and shows up in the report name
    // X_Report_POS_9.
    static constexpr qint64 kSession = 9;

    CloseSessionWorld() {
        // The database owns its data access objects, so these shared pointers get a deleter that
        // does nothing; a normal one would delete an object that temp still holds. They are valid
        // only while temp lives.
        sessions = std::shared_ptr<SessionDao>(&temp.db().sessionDao(), [](SessionDao*) {});
        orders = std::shared_ptr<OrdersDao>(&temp.db().ordersDao(), [](OrdersDao*) {});
        sync = std::shared_ptr<SyncDao>(&temp.db().syncDao(), [](SyncDao*) {});
        gate = std::make_shared<PosSessionGateBloc>(std::make_shared<PosSessionGateRepositoryImpl>(sessions, remote));
        report = std::make_shared<DailySalesReport>(std::make_shared<XReportDataBuilder>(nullptr, nullptr, clock),
                                                    std::make_shared<XReportPdfService>(), orders, sessions, platform);
    }

    // Stores an open session, without which the sheet does not show. The opening time is given as
    // 08:05 local time and converted to UTC for storage. cashier is JSON, whose name and
    // employee_id make up the cashier line on the summary page.
    void openSession(const QString& cashier = QStringLiteral(R"({"name":"Sara","employee_id":"E-7"})")) {
        auto row = db::PosSessionsCompanion::insert(QDateTime(QDate(2026, 3, 1), QTime(8, 5)).toUTC(),
                                                    QStringLiteral("open"));
        row.id = kSession;
        row.cashierInfo = cashier;
        row.personalAccessToken = QStringLiteral("pat-9");
        await(sessions->upsertRemoteSession(row));
    }
    // Orders of the session whose outbox entries are still pending.
    std::vector<qint64> pendingOrders(int count) {
        // Each number serves as both the order's id and its outbox entry's id, so a result can go
        // to markAcked() or markStuck() as well as into a query on orders. A count of 3 gives 100,
        // 101 and 102. A second call in the same database would repeat those ids.
        std::vector<qint64> ops;
        for (int i = 0; i < count; ++i) {
            const qint64 order = 100 + i;
            await(temp.db().customStatement(
                QStringLiteral("INSERT INTO orders (id, uuid, status, pos_session_id) VALUES (?, ?, 'completed', ?)"),
                {order, QStringLiteral("o%1").arg(order), kSession}));
            await(temp.db().customStatement(
                QStringLiteral("INSERT INTO outbox_ops (id, type, entity_id, operation, payload_json, idempotency_key) "
                               "VALUES (?, 'order', ?, 'create', '{}', ?)"),
                {order, QString::number(order), QStringLiteral("k%1").arg(order)}));
            ops.push_back(order);
        }
        return ops;
    }

    // Builds a new set on each call from the members as they are now, so a test that swaps report
    // must do it before open(). The clock and the two callbacks point back into this object, which
    // therefore has to outlive the sheet.
    CloseSessionServices services() {
        CloseSessionServices s;
        s.session = std::make_shared<CloseSessionUseCase>(sessions, remote, orders, sync, nullptr);
        s.report = report;
        s.clock = &clock;
        s.goLanding = [this] { ++landings; };
        s.nearPay = [this](QWidget*) { return nearPay; };
        return s;
    }

    // Declared first so that it is destroyed last, after the members that use its data access
    // objects.
    test_support::TempDatabase temp;
    std::shared_ptr<SessionDao> sessions;
    std::shared_ptr<OrdersDao> orders;
    std::shared_ptr<SyncDao> sync;
    std::shared_ptr<FakeSessionRemote> remote = std::make_shared<FakeSessionRemote>();
    std::shared_ptr<FakePrintPlatform> platform = std::make_shared<FakePrintPlatform>();
    std::shared_ptr<PosSessionGateBloc> gate;
    std::shared_ptr<DailySalesReport> report;
    // clock and cart come before nearPay because its initialiser uses both, and members are
    // initialised in the order they are declared.
    ManualClock clock;
    int landings = 0;
    PosOrdersBloc cart;
    std::shared_ptr<NearPayBloc> nearPay =
        std::make_shared<NearPayBloc>(std::make_shared<FakeNearPayService>(clock), &cart, clock);
};

// The sheet opened through show() in a themed window.
class CloseSessionSheetTest : public ::testing::Test, protected CloseSessionWorld {
protected:
    // Sizes the window first, since the width decides between dialog and bottom sheet, then waits
    // for show() and looks for the sheet in the top route. Returns null when nothing opened, so
    // callers check before use. The pointer is good only while that route lives.
    CloseSessionSheet* open(int width = 1000, int height = 1100) {
        themed.window().resize(width, height);
        themed.window().show();
        await(CloseSessionModal::show(gate, &themed.scope(), services()));
        ModalHost* host = ModalHost::maybeOf(&themed.scope());
        if (!host || !host->top()) return nullptr;
        return host->top()->findChild<CloseSessionSheet*>();
    }
    // Replaces the text by key presses, so the field's filter sees each character and the edit
    // signals fire as they do for a cashier; setText() does not emit textEdited.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    ModalRoute* top() {
        ModalHost* host = ModalHost::maybeOf(&themed.scope());
        return host ? host->top() : nullptr;
    }

    // Has to stand before themed, so that motion is already reduced when the window is built and
    // stays so until it is destroyed.
    ReduceMotionGuard motion{true};
    ThemedWindow themed{GalleryCase{false, "en"}};
};

TEST_F(CloseSessionSheetTest, NoOpenSessionOpensNothing) {
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(remote->summaryCalls, 0);
}

// The fields start from the expected amounts, opening cash plus cash payments (0 + 10) and card
// payments (20), and the bar shows counted minus expected for both together.
TEST_F(CloseSessionSheetTest, CountsShowTheirDifferencesInCentsOfRoundedAmounts) {
    openSession();
    remote->summary = summaryOf(0, 10, 20);
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    EXPECT_EQ(page->cashCountField()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(page->cardCountField()->text(), QStringLiteral("20.00"));
    EXPECT_EQ(page->differenceBarText(), QStringLiteral("All amounts match — no difference"));

    // A third decimal is not taken, so 12.345 leaves 12.34 and a difference of 2.34, and 10.004
    // leaves 10.00 and none. A second point is dropped, so 7..5 reads as 7.5. A lone point counts
    // as zero: 0 - 10 for cash and 10 - 20 for card give -20.00 together.
    const struct {
        const char* cash;
        const char* card;
        const char* shownCash;
        const char* bar;
    } cases[] = {
        {"10.01", "20", "10.01", "Difference of +0.01"},
        {"6.50", "20", "6.50", "Difference of -3.50"},
        {"13.5", "20", "13.5", "Difference of +3.50"},
        {"12.345", "20", "12.34", "Difference of +2.34"},
        {".", "10", ".", "Difference of -20.00"},
        {"10.004", "20", "10.00", "All amounts match — no difference"},
        {"7..5", "20", "7.5", "Difference of -2.50"},
    };
    for (const auto& c : cases) {
        type(page->cashCountField(), QString::fromLatin1(c.cash));
        type(page->cardCountField(), QString::fromLatin1(c.card));
        EXPECT_EQ(page->cashCountField()->text(), QString::fromLatin1(c.shownCash)) << c.cash;
        // The figure is a left-to-right run inside the bar's text.
        EXPECT_EQ(asRead(page->differenceBarText()), QString::fromUtf8(c.bar)) << c.cash << " " << c.card;
    }
    // The counted cash the PIN page sends is the last one published.
    type(page->cashCountField(), QStringLiteral("9.5"));
    EXPECT_EQ(sheet->values().countedCash(), m("9.5"));
}

TEST_F(CloseSessionSheetTest, CloseWaitsForPendingOrdersAndWithADifferenceForTheBoxAndANote) {
    openSession();
    remote->summary = summaryOf(100.5, 50, 0);
    const std::vector<qint64> ops = pendingOrders(3);
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    ASSERT_TRUE(waitUntil([&] { return page->syncBannerText() == QStringLiteral("Syncing 3 orders..."); }))
        << page->syncBannerText().toStdString();
    EXPECT_EQ(page->cashCountField()->text(), QStringLiteral("150.50"));  // opening cash stays 100.50
    // The counts still match the expected 100.50 + 50 here, so the three pending orders alone keep
    // Close disabled.
    EXPECT_FALSE(page->closeButton()->isEnabled());

    // A difference: the box and a note (not spaces) are both needed.
    type(page->cashCountField(), QStringLiteral("140"));
    // With 140 counted against 150.50 the difference is -10.50. Once the orders are acknowledged,
    // only the difference holds Close back, and the checks below add the box, a blank note and a
    // real note one at a time to show that the box alone is not enough.
    for (qint64 op : ops) await(sync->markAcked(op));
    ASSERT_TRUE(waitUntil([&] { return page->syncBannerText() == QStringLiteral("All orders synced"); }));
    EXPECT_FALSE(page->closeButton()->isEnabled());
    page->allowDifferenceBox()->click();
    EXPECT_FALSE(page->closeButton()->isEnabled());
    page->noteField()->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(page->closeButton()->isEnabled());
    page->noteField()->setPlainText(QStringLiteral("  short by 10.50 "));
    EXPECT_TRUE(page->closeButton()->isEnabled());
    EXPECT_EQ(sheet->values().closingNote(), QStringLiteral("short by 10.50"));
    page->closeButton()->click();
    EXPECT_TRUE(sheet->onPinPage());
    EXPECT_TRUE(waitUntil([&] { return !page->isRefreshing(); }));  // the re-read ends within the test
}

// An order the server keeps refusing is listed with its true error, and Retry makes it due now.
TEST_F(CloseSessionSheetTest, AnOrderThatFailsToSendIsListedWithItsErrorAndRetriedOnTap) {
    openSession();
    remote->summary = summaryOf(0, 10, 0, 1, 10);
    const std::vector<qint64> ops = pendingOrders(2);
    // Order 100 gets a reference here because pendingOrders() inserts none, and the list of failed
    // orders shows it.
    await(temp.db().customStatement(QStringLiteral("UPDATE orders SET reference_number = ? WHERE id = ?"),
                                    {QStringLiteral("20260301-RIY01D7-000004"), ops[0]}));
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    ASSERT_TRUE(waitUntil([&] { return sheet->values().pendingOrders() == 2; }));
    auto* box = page->findChild<QWidget*>(QStringLiteral("closeSessionFailedOrders"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible()) << "nothing failed yet";

    await(sync->markStuck(ops[0], QStringLiteral("The server answered for another order")));
    ASSERT_TRUE(waitUntil([&] { return page->failedOrders().size() == 1u; }));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(page->failedOrders()[0].reference, QStringLiteral("20260301-RIY01D7-000004"));
    EXPECT_TRUE(page->failedOrders()[0].error.contains(QStringLiteral("The server answered for another order")));
    const auto rows = box->findChildren<KitText*>(QStringLiteral("closeSessionFailedOrder"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->text().contains(QStringLiteral("000004")));
    EXPECT_EQ(sheet->values().pendingOrders(), 2) << "a failed order still waits";

    // Reads the retry time from the database on each call, and gives an empty optional when there
    // is no row.
    auto retryAt = [&] {
        const auto rows = await(temp.db().customSelect(
            QStringLiteral("SELECT next_retry_at AS at FROM outbox_ops WHERE id = ?"), {ops[0]}));
        return rows.empty() ? std::optional<qint64>() : rows.front().integer(QStringLiteral("at"));
    };
    const std::optional<qint64> backedOff = retryAt();
    ASSERT_TRUE(backedOff.has_value());
    page->retryButton()->click();
    // An empty optional compares less than one that holds a value, so a cleared retry time would
    // count as due just as an earlier one does. backedOff is asserted to hold a value because
    // nothing compares less than an empty one, and the wait could not succeed.
    ASSERT_TRUE(waitUntil([&] { return retryAt() < backedOff; })) << "made due now, before its long back-off";
    EXPECT_EQ(page->failedOrders().size(), 1u) << "still failed until the next answer";
}

TEST_F(CloseSessionSheetTest, RetryKeepsTheScrollPositionAndLeavesTheCashCountAlone) {
    openSession();
    remote->summary = summaryOf(0, 10, 0, 1, 10);
    const std::vector<qint64> ops = pendingOrders(1);
    CloseSessionSheet* sheet = open(1000, 520);
    ASSERT_NE(sheet, nullptr);
    top()->finishTransition();
    CloseSessionSummaryPage* page = sheet->summaryPage();
    await(sync->markStuck(ops[0], QStringLiteral("Timed out")));
    ASSERT_TRUE(waitUntil([&] { return page->failedOrders().size() == 1u; }));
    // The new failed-order row changes the body's height only when the layout runs, so the events
    // go first and maximum() is read afterwards.
    QCoreApplication::processEvents();
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("closeSessionBody"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the body scrolls at this height";
    bar->setValue(bar->maximum());
    page->retryButton()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(page->retryButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    // If the focus passed from Retry to the cash field, the body could scroll up to it and, with
    // its text selected, the next key would replace the count.
    EXPECT_FALSE(page->cashCountField()->hasFocus());
    EXPECT_TRUE(page->cashCountField()->selectedText().isEmpty());
    await(sync->markStuck(ops[0], QStringLiteral("Timed out again")));
    ASSERT_TRUE(waitUntil([&] { return page->retryButton()->isEnabled(); }));
    EXPECT_TRUE(page->retryButton()->hasFocus()) << "focus comes back to Retry";
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(CloseSessionSheetTest, AllPendingOrdersSentReadsTheFiguresAgainAndRefreshesUneditedCounts) {
    openSession();
    remote->summary = summaryOf(0, 10, 20, 1, 30);
    const std::vector<qint64> ops = pendingOrders(2);
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    ASSERT_TRUE(waitUntil([&] { return sheet->values().pendingOrders() == 2; }));
    const auto* summary = static_cast<KitText*>(page->findChild<QWidget*>(QStringLiteral("closeSessionHeaderSummary")));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(asRead(summary->text()).startsWith(QStringLiteral("1 order · "))) << summary->text().toStdString();
    type(page->cashCountField(), QStringLiteral("11"));  // the cashier's own count stays

    // The new figures are in place before the first acknowledgement, so summaryCalls shows when
    // they are read: it stays 1 with one order left and becomes 2 when the last one is sent.
    remote->summary = summaryOf(0, 25, 40, 3, 65);
    await(sync->markAcked(ops[0]));
    ASSERT_TRUE(waitUntil([&] { return sheet->values().pendingOrders() == 1; }));
    EXPECT_EQ(page->syncBannerText(), QStringLiteral("Syncing 1 order..."));
    EXPECT_EQ(remote->summaryCalls, 1);
    await(sync->markAcked(ops[1]));
    ASSERT_TRUE(waitUntil([&] { return page->data().cardPaymentsTotal == m("40"); }));
    EXPECT_EQ(remote->summaryCalls, 2);
    EXPECT_EQ(page->data().totalSalesCount, 3);
    EXPECT_TRUE(asRead(summary->text()).startsWith(QStringLiteral("3 orders · "))) << summary->text().toStdString();
    EXPECT_EQ(page->cardCountField()->text(), QStringLiteral("40.00"));
    EXPECT_EQ(page->cashCountField()->text(), QStringLiteral("11"));
    // Cash is 11 counted against 25 expected and card now matches at 40, so 11 - 25 leaves -14.00.
    EXPECT_EQ(asRead(page->differenceBarText()), QStringLiteral("Difference of -14.00"));
}

TEST_F(CloseSessionSheetTest, TwoQuickDailySalesTapsMakeOneReport) {
    openSession();
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    page->dailySalesButton()->click();
    // Comes before the first report has finished, so it must be ignored and the platform sees one
    // dialog call.
    page->dailySalesButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->reportRunning(); }));
    EXPECT_EQ(platform->calls, (std::vector<QString>{QStringLiteral("dialog:X_Report_POS_9")}));
    EXPECT_TRUE(page->dailySalesButton()->isEnabled());
}

// A print dialog that cannot open.
class BrokenDialogPlatform final : public PrintPlatform {
public:
    QCoro::Task<PrintingInfo> info() override { co_return PrintingInfo{}; }
    QCoro::Task<std::vector<PlatformPrinter>> listPrinters() override { co_return {}; }
    QCoro::Task<std::optional<PlatformPrinter>> pickPrinter(QWidget*, std::optional<QRect>, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> printDirect(PlatformPrinter, ThermalReceiptDocument) override { co_return false; }
    QCoro::Task<> printWithDialog(QWidget*, ThermalReceiptDocument) override { co_return; }
    QCoro::Task<DirectPrintOutcome> printPages(PlatformPrinter, PagePainter, QString) override {
        co_return DirectPrintOutcome::failed;
    }
    QCoro::Task<bool> printPagesWithDialog(QWidget*, PagePainter, QString) override {
        // The co_return after the throw is what makes this a coroutine. Without it the exception
        // would leave the call itself instead of arriving when the task is awaited.
        throw std::runtime_error("no print service");
        co_return false;
    }
};

TEST_F(CloseSessionSheetTest, AFailedReportSaysWhyAndCashInOutIsComingSoon) {
    openSession();
    // Swapped before open(), because services() copies the pointer when the sheet is made.
    report = std::make_shared<DailySalesReport>(std::make_shared<XReportDataBuilder>(nullptr, nullptr, clock),
                                                std::make_shared<XReportPdfService>(), orders, sessions,
                                                std::make_shared<BrokenDialogPlatform>());
    CloseSessionSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    CloseSessionSummaryPage* page = sheet->summaryPage();
    auto toasts = [&] {
        QStringList texts;
        for (QWidget* w : themed.window().findChildren<QWidget*>())
            if (auto* toast = dynamic_cast<ToastOverlay*>(w)) texts << toast->text();
        return texts;
    };
    page->dailySalesButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->reportRunning(); }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("Failed to generate report: no print service"))) << toasts().join(u'|').toStdString();
    EXPECT_TRUE(page->dailySalesButton()->isEnabled());  // the footer stays usable
    sheet->findChild<QAbstractButton*>(QStringLiteral("closeSessionCashInOut"))->click();
    EXPECT_TRUE(toasts().contains(QStringLiteral("Coming soon")));
}

class CloseSessionPinTest : public CloseSessionSheetTest {
protected:
    // Opens the sheet and goes on to the PIN page. No summary is set, so the expected amounts are
    // zero, the untouched counts match, and Close works without the box. The note holds only
    // spaces, which a later test expects to be sent as absent. Returns null if no sheet opened.
    CloseSessionPinPage* pinPage() {
        openSession();
        sheet = open();
        if (!sheet) return nullptr;
        sheet->summaryPage()->noteField()->setPlainText(QStringLiteral("   "));
        sheet->summaryPage()->closeButton()->click();
        return sheet->pinPage();
    }
    CloseSessionSheet* sheet = nullptr;
};

TEST_F(CloseSessionPinTest, FieldsTakeDigitsOnlyAndThePinIsMaskedUncopyableAndAtMostSix) {
    CloseSessionPinPage* pin = pinPage();
    ASSERT_NE(pin, nullptr);
    type(pin->employeeField(), QStringLiteral("1a2b"));
    EXPECT_EQ(pin->employeeField()->text(), QStringLiteral("12"));
    type(pin->pinField(), QStringLiteral("12x3"));
    EXPECT_EQ(pin->pinField()->text(), QStringLiteral("123"));
    // Three digits are too few, and Return must be held back as well as the button. Four to six
    // are accepted, and a seventh is dropped as it is typed.
    EXPECT_FALSE(pin->submitButton()->isEnabled());
    QTest::keyClick(pin->pinField(), Qt::Key_Return);
    EXPECT_TRUE(remote->closes.empty());
    for (const char* digits : {"1234", "12345", "123456"}) {
        type(pin->pinField(), QString::fromLatin1(digits));
        EXPECT_TRUE(pin->submitButton()->isEnabled()) << digits;
    }
    type(pin->pinField(), QStringLiteral("1234567"));
    EXPECT_EQ(pin->pinField()->text(), QStringLiteral("123456"));
    EXPECT_EQ(pin->pinField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pin->pinField()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(pin->pinField()->dragEnabled());
    // Copying a password field puts nothing on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    pin->pinField()->selectAll();
    pin->pinField()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Back to the summary: the page and its PIN go; the next one starts empty.
    pin->backButton()->click();
    EXPECT_FALSE(sheet->onPinPage());
    sheet->summaryPage()->closeButton()->click();
    ASSERT_NE(sheet->pinPage(), nullptr);
    EXPECT_TRUE(sheet->pinPage()->pinField()->text().isEmpty());
    EXPECT_TRUE(sheet->pinPage()->employeeField()->text().isEmpty());
}

TEST_F(CloseSessionPinTest, ARefusalShowsUnderThePinAndASuccessClosesTheSheetThenLands250msLater) {
    CloseSessionPinPage* pin = pinPage();
    ASSERT_NE(pin, nullptr);
    remote->refusal = QStringLiteral("Wrong PIN");
    type(pin->employeeField(), QStringLiteral("42"));
    type(pin->pinField(), QStringLiteral("9876"));
    QTest::keyClick(pin->pinField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return pin->pinError() == QStringLiteral("Wrong PIN"); }));
    ASSERT_EQ(remote->closes.size(), 1u);
    EXPECT_EQ(remote->closes[0].userId, 42);
    EXPECT_EQ(remote->closes[0].pin, QStringLiteral("9876"));
    EXPECT_EQ(remote->closes[0].reason, std::nullopt);  // a note of spaces is sent as absent
    EXPECT_EQ(remote->closes[0].cash, m("0"));
    EXPECT_EQ(pin->pinField()->text(), QStringLiteral("9876"));  // kept for a retry
    type(pin->pinField(), QStringLiteral("98765"));
    EXPECT_TRUE(pin->pinError().isEmpty());

    remote->refusal.reset();
    pin->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return top() == nullptr || top()->isClosing(); }));
    EXPECT_EQ(landings, 0);
    // The clock moves only by hand. At 249 ms the landing must not have happened, and the events
    // are run so that an early one would show; one more millisecond makes 250 and lets it through.
    clock.advance(std::chrono::milliseconds(249));
    QCoreApplication::processEvents();
    EXPECT_EQ(landings, 0);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return landings == 1; }));
    // A successful close also ends the session stored in the database, so none is active
    // afterwards.
    EXPECT_FALSE(await(sessions->getActiveSession()));
    // The terminal was asked to reconcile.
    EXPECT_TRUE(waitUntil([&] {
        // Either outcome shows that reconciling was tried; whether the fake terminal succeeds does
        // not matter here.
        return std::holds_alternative<NearPayReconciled>(nearPay->state()) ||
               std::holds_alternative<NearPayReconcileFailed>(nearPay->state());
    }));
}

TEST_F(CloseSessionSheetTest, NarrowWindowsStackTheButtonsAndTheNarrowestGetABottomSheet) {
    openSession();
    // At 1000 the sheet is a dialog with its two buttons in one row, at 700 still a dialog but
    // with the buttons stacked, and at 600 a bottom sheet with them stacked.
    const struct {
        int width;
        bool sheet, row;
    } cases[] = {{1000, false, true}, {700, false, false}, {600, true, false}};
    for (const auto& c : cases) {
        CloseSessionSheet* sheet = open(c.width, 1100);
        ASSERT_NE(sheet, nullptr) << c.width;
        EXPECT_EQ(dynamic_cast<BottomSheetPresentation*>(&top()->presentation()) != nullptr, c.sheet) << c.width;
        QColor barrier = ctx::colorScheme(&themed.scope()).outline;
        barrier.setAlphaF(0.3);
        EXPECT_EQ(top()->presentation().barrierColor, barrier) << c.width;
        top()->finishTransition();
        QCoreApplication::processEvents();
        CloseSessionSummaryPage* page = sheet->summaryPage();
        // geometry() is relative to the parent, so these comparisons hold as long as both buttons
        // share one. Equal tops mean one row.
        const QRect close = page->closeButton()->geometry();
        const QRect daily = page->dailySalesButton()->geometry();
        EXPECT_EQ(close.top() == daily.top(), c.row) << c.width;
        if (!c.row) {  // full width, Close on top
            EXPECT_EQ(close.width(), daily.width()) << c.width;
            EXPECT_LT(close.top(), daily.top()) << c.width;
        }
        top()->pop();
        // The next width must start with an empty host, so the test waits until the popped route
        // has gone.
        ASSERT_TRUE(waitUntil([&] { return top() == nullptr; }));
    }
}

TEST_F(CloseSessionSheetTest, TheCashierNameAndIdFitBesideTheSessionAndOpeningTime) {
    openSession(QStringLiteral(R"({"name":"Acme Cashier","employee_id":"EMP-1042"})"));
    for (const int width : {1000, 600}) {
        CloseSessionSheet* sheet = open(width, 1100);
        ASSERT_NE(sheet, nullptr) << width;
        top()->finishTransition();
        QCoreApplication::processEvents();
        auto* cashier = sheet->summaryPage()->findChild<KitText*>(QStringLiteral("closeSessionCashier"));
        ASSERT_NE(cashier, nullptr);
        EXPECT_EQ(cashier->text(), QStringLiteral("Acme Cashier (EMP-1042)"));
        // Asks whether the text would be cut short at the width the layout gave it, which the
        // plain text() above cannot show.
        EXPECT_FALSE(cashier->isElidedAt(cashier->width())) << width << " wide: " << cashier->width();
        for (const char* name : {"closeSessionId", "closeSessionOpenedAt"}) {
            auto* other = sheet->summaryPage()->findChild<KitText*>(QString::fromLatin1(name));
            ASSERT_NE(other, nullptr) << name;
            EXPECT_FALSE(other->isElidedAt(other->width())) << name << " at " << width;
        }
        top()->pop();
        ASSERT_TRUE(waitUntil([&] { return top() == nullptr; }));
    }
}

// The summary (all matching, a difference, orders still syncing) and the PIN page.
class CloseSessionGalleryTest : public ::testing::TestWithParam<GalleryCase>, protected CloseSessionWorld {};

TEST_P(CloseSessionGalleryTest, SummaryAndPinPages) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard motion{true};
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    openSession();
    remote->summary = summaryOf(200, 345.75, 120.25, 14, 466);
    themed.window().resize(1000, 1180);
    themed.window().show();
    const QString artifacts = QStringLiteral(VANTO_TEST_ARTIFACTS "/close_session");

    // Opens a fresh sheet, lets arrange put it in the wanted state, saves the picture, checks it
    // for problems and closes it. An ASSERT that fails in here returns from the lambda only, so
    // the test goes on to the next picture.
    auto shoot = [&](const QString& stem, const std::function<void(CloseSessionSheet&)>& arrange) {
        await(CloseSessionModal::show(gate, &themed.scope(), services()));
        ModalHost* host = ModalHost::maybeOf(&themed.scope());
        ASSERT_TRUE(host && host->top());
        auto* sheet = host->top()->findChild<CloseSessionSheet*>();
        ASSERT_NE(sheet, nullptr);
        arrange(*sheet);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        host->top()->finishTransition();
        QCoreApplication::processEvents();
        EXPECT_TRUE(themed.window().grab().save(c.artifactPath(artifacts, stem)));
        const QStringList problems = test_support::galleryProblems(*host->top(), c.picture(kServerTexts + kStoredMethods));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << ": " << problems.join(u'\n').toStdString();
        host->top()->pop();
        ASSERT_TRUE(waitUntil([&] { return host->top() == nullptr; }));
    };
    shoot(QStringLiteral("summary_match"), [](CloseSessionSheet&) {});
    shoot(QStringLiteral("summary_difference"), [](CloseSessionSheet& sheet) {
        QLineEdit* cash = sheet.summaryPage()->cashCountField();
        // 542.25 against 545.75 gives a difference of -3.50. setText() does not emit textEdited,
        // so the signal is sent by hand for the page to take the count as typed.
        cash->setText(QStringLiteral("542.25"));
        Q_EMIT cash->textEdited(cash->text());
        sheet.summaryPage()->allowDifferenceBox()->click();
    });
    // Added only now, so the first two pictures show a sheet with nothing to sync.
    const std::vector<qint64> ops = pendingOrders(3);
    shoot(QStringLiteral("summary_syncing"), [](CloseSessionSheet& sheet) {
        EXPECT_TRUE(waitUntil([&] { return sheet.values().pendingOrders() == 3; }));
    });
    // Close stays disabled while orders wait, so they are acknowledged before the click that leads
    // to the PIN page.
    for (qint64 op : ops) await(sync->markAcked(op));
    shoot(QStringLiteral("pin"), [](CloseSessionSheet& sheet) {
        sheet.summaryPage()->closeButton()->click();
        ASSERT_NE(sheet.pinPage(), nullptr);
        sheet.pinPage()->employeeField()->setText(QStringLiteral("1024"));
        // submit() is called directly, since the button is disabled for a PIN this short: first
        // with none, then with two digits, where four are needed.
        sheet.pinPage()->submit();
        sheet.pinPage()->pinField()->setText(QStringLiteral("12"));
        sheet.pinPage()->submit();
    });
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndThemes, CloseSessionGalleryTest, ::testing::ValuesIn(allGalleryCases()));

}  // namespace
