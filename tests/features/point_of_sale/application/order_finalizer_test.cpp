/*
 * Runs OrderFinalizer over a temporary database and checks what a sale leaves behind: the stored
 * order and tenders, the receipt, the QR payload and the call that completes the tab. The
 * finalizer's collaborators read the fixture's fields, so a test sets snapshot, ticking or
 * pdfFails before it calls finalize and reads clockReadings, pdfReceipts or completed afterwards.
 * A session row has to be stored first, or the outcome is noSession. The finalizer works as a
 * coroutine, which await runs to its end.
 */
#include <QUuid>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/application/order_finalization.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"
#include "features/point_of_sale/support/pos_order_fixture.h"

using test_support::await;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The records of a QR payload by tag.
std::map<int, QString> qrRecords(const QString& base64) {
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    std::map<int, QString> records;
    // Each record is a tag byte, a length byte and that many bytes of UTF-8, so 80.00 takes 2 + 5
    // and the next record starts 7 further on. The loop condition makes sure that both header
    // bytes exist. The cast to quint8 matters since char may be signed, and a length above 127
    // would turn negative. Lengths count bytes, not letters: an Arabic letter takes two.
    for (int i = 0; i + 1 < bytes.size();) {
        const int tag = quint8(bytes[i]);
        const int length = quint8(bytes[i + 1]);
        records[tag] = QString::fromUtf8(bytes.mid(i + 2, length));
        i += 2 + length;
    }
    return records;
}

class OrderFinalizerTest : public PosOrderFixture {
protected:
    // The DAO belongs to the temporary database, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object it doesn't own.
    OrderFinalizerTest() : sessions(&temp.db().sessionDao(), [](SessionDao*) {}) {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        TenantEntity tenant;
        tenant.companyNameAr = QStringLiteral("متجر الاختبار");
        tenant.companyNameEn = QStringLiteral("Test Store");
        tenant.vatNumber = QStringLiteral("300000000000003");
        snapshot->activeTenant = tenant;
        LocationEntity location;
        // Written in lower case with a hyphen, while the reference numbers expected below carry it
        // as RIY01.
        location.code = QStringLiteral("riy-01");
        snapshot->location = location;
        this->snapshot = snapshot;
        // The lambda reads the field at each call. A test can therefore replace snapshot after the
        // finalizer is built and the change takes effect.
        snapshots = std::make_shared<FunctionSnapshotSource>([this] { return this->snapshot; });
        // The builder's own clock stands in 2030, years away from instant, so a receipt dated by
        // it and not by the finalizer's reading would fail the comparison.
        receipts = std::make_shared<ReceiptDataBuilder>(snapshots, [] { return QDateTime(QDate(2030, 1, 1), QTime(0, 0)); });
        finalizer = makeFinalizer();
    }

    // Builds a finalizer over the same database and fixture fields. Calling it again in a test
    // plays a restart of the program: the stored sales remain, while what the former object held
    // in memory is gone.
    std::shared_ptr<OrderFinalizer> makeFinalizer() {
        OrderFinalizer::Dependencies deps;
        deps.sessions = sessions;
        deps.createOrder = useCase;
        deps.receipts = receipts;
        deps.pdf = [this](ReceiptData data) -> QCoro::Task<PrintableDocument> {
            // The receipt is noted before the failure is thrown, so pdfReceipts counts attempts
            // and not finished documents. The data comes by value, which keeps it alive in the
            // coroutine however long that runs.
            pdfReceipts.push_back(data);
            if (pdfFails) throw std::runtime_error("fonts missing");
            co_return PrintableDocument{QByteArray("%PDF-1.4"), {}};
        };
        deps.snapshots = snapshots;
        // With `ticking`, every reading moves a minute on, across midnight: a second one would show.
        deps.trustedNow = [this] {
            // The count goes up before it is used, so the first reading adds 60 * 0 seconds and
            // equals instant, 23:59:30. A second would be 00:00:30 on the next day and would
            // change even the date in the reference.
            ++clockReadings;
            return ticking ? instant.addSecs(60 * (clockReadings - 1)) : instant;
        };
        deps.completeTab = [this](qint64 tabId, std::shared_ptr<const ReceiptData> receipt) {
            completed.emplace_back(tabId, std::move(receipt));
        };
        // Looks the last number up in the real database, so sales stored by an earlier finalizer
        // count too.
        deps.lastSequence = [this](QDateTime now, std::optional<QString> code) {
            return ReferenceNumberGenerator::lastSequence(temp.db(), std::move(now), std::move(code));
        };
        return std::make_shared<OrderFinalizer>(std::move(deps));
    }

    // Without this row finalize stores nothing. Cashier info is left empty unless a test passes
    // it.
    void openSession(qint64 id = 7, std::optional<QString> cashierInfo = std::nullopt) {
        auto row = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
        row.id = id;
        row.cashierInfo = std::move(cashierInfo);
        await(sessions->upsertRemoteSession(row));
    }

    // A tab of sequence 42 whose total is 80.00: 80 at 25 % tax less 20 % discount (VAT 16.00).
    static SectionState tab(std::vector<TenderEntity> tenders, qint64 sequence = 42) {
        SectionState section = SectionState::initial(sequence);
        // The discount comes off before the tax: 80 less 20 % is 64, 25 % of that is 16, and
        // together they make 80.
        section.order.items.append(line(5, QStringLiteral("80"), QStringLiteral("25"), 1, QStringLiteral("20")));
        int n = 0;
        // The ids are numbered anew as t1, t2 and so on, so they are distinct within the tab
        // whatever the caller passed.
        for (auto& t : tenders) t.id = QStringLiteral("t%1").arg(++n);
        section.payment.tenders = std::move(tenders);
        // Points at the last tender, and becomes -1 when there is none.
        section.payment.collectionIndex = int(section.payment.tenders.size()) - 1;
        section.viewMode = PosViewMode::collecting;
        return section;
    }
    OrderFinalizer::FinalizeResult finalize(const SectionState& section) { return await(finalizer->finalize(section)); }
    std::vector<db::OrderTender> storedTenders() { return await(temp.db().select<db::OrderTender>()); }
    std::vector<db::Order> storedOrders() { return await(temp.db().select<db::Order>()); }

    std::shared_ptr<SessionDao> sessions;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<ReceiptDataBuilder> receipts;
    std::shared_ptr<OrderFinalizer> finalizer;
    // Half a minute before midnight, so that a reading taken one minute later falls on another
    // day.
    QDateTime instant = QDateTime(QDate(2026, 3, 15), QTime(23, 59, 30));
    int clockReadings = 0;
    bool ticking = false;
    bool pdfFails = false;
    std::vector<ReceiptData> pdfReceipts;
    // Records each completion in order, with the tab's id and the receipt handed over.
    std::vector<std::pair<qint64, std::shared_ptr<const ReceiptData>>> completed;
};

// Two views of the same payment are kept apart: the database gets what cash really pays, while the
// receipt shows what was handed over and the change.
TEST_F(OrderFinalizerTest, StoresRecordedAmountsWhileReceiptShowsTheChange) {
    openSession();
    struct Case {
        std::vector<TenderEntity> tenders;
        std::vector<const char*> stored;
        const char* method;
        const char* change;
    };
    const std::vector<Case> cases = {
        {{tender("Cash", "100")}, {"80"}, "cash", "20"},
        {{tender("Card", "30", TenderStatus::approved), tender("Cash", "100")}, {"30", "50"}, "card", "50"},
    };
    qint64 sequence = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The cases share one database, so the tenders already stored are counted first and the
        // new ones are read from that position on.
        const auto before = storedTenders().size();
        // Each case gets its own sequence, 41 and then 42, because collecting the same tab again
        // would not make a new sale.
        const auto result = finalize(tab(c.tenders, ++sequence));
        ASSERT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
        EXPECT_TRUE(result.created);
        EXPECT_FALSE(result.message.has_value());
        const auto tenders = storedTenders();
        ASSERT_EQ(tenders.size(), before + c.stored.size());
        // The database gives the amount back as a double. Turning it into Money first avoids
        // comparing binary fractions.
        for (std::size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(*Money::fromDouble(tenders[before + i].amount), m(c.stored[i]));
        const auto orders = storedOrders();
        const auto order = std::ranges::find_if(orders, [&](const db::Order& o) { return o.referenceNumber == result.referenceNumber; });
        ASSERT_NE(order, orders.end());
        EXPECT_EQ(order->paymentMethod, QString::fromLatin1(c.method));
        // The receipt and the success pane see the tenders as collected.
        ASSERT_TRUE(result.receipt);
        // The change is what was handed over less the total: 100 - 80 is 20, and 30 + 100 - 80 is
        // 50. The last tender stays at 100 on the receipt although 80 or 50 is stored.
        EXPECT_EQ(result.receipt->change, m(c.change));
        EXPECT_EQ(result.receipt->tenders.back().amount, m("100"));
        ASSERT_FALSE(completed.empty());
        EXPECT_EQ(completed.back().first, sequence);
        // Compares the pointers, so the tab must receive the very receipt that the result carries
        // and not one built again.
        EXPECT_EQ(completed.back().second, result.receipt);
        ASSERT_TRUE(result.pdf.has_value());
    }
}

TEST_F(OrderFinalizerTest, OneTrustedInstantServesQrReferenceOrderAndReceipt) {
    openSession();
    ticking = true;
    const auto result = finalize(tab({tender("Cash", "80")}));
    ASSERT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
    // The point of the test: one reading for the whole sale. The checks below then find that
    // instant in each place where a time is kept.
    EXPECT_EQ(clockReadings, 1);
    // Built from the day, the location code and the sequence filled up to six digits: 20260315,
    // RIY01, 42 as 000042.
    EXPECT_EQ(result.referenceNumber, QStringLiteral("20260315-RIY01-000042"));
    const auto orders = storedOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].createdAt, instant);
    EXPECT_EQ(orders[0].referenceNumber, result.referenceNumber);
    // The sale's own identity, apart from its reference.
    EXPECT_FALSE(QUuid::fromString(orders[0].uuid).isNull()) << orders[0].uuid.toStdString();
    EXPECT_EQ(orders[0].posSessionId, 7);
    EXPECT_EQ(result.receipt->dateTime, instant);
    EXPECT_EQ(result.receipt->invoiceNumber, result.referenceNumber);
    // Tags 1 to 5 hold the seller's name, the VAT number, the time, the total and the VAT. The
    // name is the Arabic one, though the tenant has both.
    const auto qr = qrRecords(*orders[0].qrCodeData);
    EXPECT_EQ(qr.at(1), QStringLiteral("متجر الاختبار"));
    EXPECT_EQ(qr.at(2), QStringLiteral("300000000000003"));
    EXPECT_EQ(qr.at(3), ZatcaTlvEncoder::timeStampText(instant));
    EXPECT_EQ(qr.at(4), QStringLiteral("80.00"));
    EXPECT_EQ(qr.at(5), QStringLiteral("16.00"));
    EXPECT_EQ(result.receipt->qrData, *orders[0].qrCodeData);
}

TEST_F(OrderFinalizerTest, WithoutTenantTheQrCarriesEmptySellerAndVat) {
    openSession();
    // An empty snapshot replaces the one from the constructor, after the finalizer was built, and
    // leaves it without tenant or location.
    snapshot = std::make_shared<AppSessionSnapshot>();
    const auto result = finalize(tab({tender("Cash", "80")}));
    ASSERT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
    const auto qr = qrRecords(*storedOrders().front().qrCodeData);
    // at() throws on an absent key, so the records have to be present with nothing in them;
    // leaving them out would fail. Without a location the reference says POS in place of the code.
    EXPECT_EQ(qr.at(1), QString());
    EXPECT_EQ(qr.at(2), QString());
    EXPECT_EQ(result.referenceNumber, QStringLiteral("20260315-POS-000042"));
    EXPECT_FALSE(storedOrders().front().customerId.has_value());
}

TEST_F(OrderFinalizerTest, NoOpenSessionStoresNothingAndSaysSo) {
    const auto result = finalize(tab({tender("Cash", "80")}));
    EXPECT_EQ(result.outcome, OrderFinalizer::Outcome::noSession);
    ASSERT_TRUE(result.message.has_value());
    EXPECT_EQ(result.message->en, QStringLiteral("No open POS session."));
    EXPECT_EQ(result.message->ar, QStringLiteral("لا توجد جلسة نقاط بيع مفتوحة."));
    EXPECT_TRUE(storedOrders().empty());
    EXPECT_TRUE(completed.empty());
    // The mark for a running sale must be gone after this early end too, or a later try on tab 42
    // would be answered as busy.
    EXPECT_FALSE(finalizer->isFinalizing(42));
}

// The order is stored before the receipt is printed, so a failing PDF can't undo the sale. The
// outcome stays completed, the tab is closed, and the message tells what went wrong.
TEST_F(OrderFinalizerTest, AReceiptFailureAfterStoringStillCompletesTheTab) {
    openSession();
    pdfFails = true;
    const auto result = finalize(tab({tender("Cash", "100")}));
    EXPECT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
    ASSERT_TRUE(result.message.has_value());
    EXPECT_EQ(result.message->en, QStringLiteral("Order saved; receipt failed: fonts missing"));
    EXPECT_EQ(result.message->ar, QStringLiteral("تم حفظ الطلب؛ تعذّر إنشاء الإيصال: fonts missing"));
    EXPECT_FALSE(result.pdf.has_value());
    EXPECT_EQ(storedOrders().size(), 1u);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].first, 42);
    // A pane made anew over the finished tab gets the same result.
    const auto kept = finalizer->completedResult(42);
    // The finalizer keeps the result by tab, so it can be asked for again without a second sale.
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->referenceNumber, result.referenceNumber);
}

TEST_F(OrderFinalizerTest, TheReceiptNamesTheSessionsCashierElseTheSignedInUser) {
    // Copies the snapshot and changes the copy, so tenant and location stay as the constructor set
    // them.
    auto signedIn = std::make_shared<AppSessionSnapshot>(*snapshot);
    signedIn->user.name = QStringLiteral("Sara Admin");
    snapshot = signedIn;
    struct Case {
        const char* info;
        const char* printed;
    };
    // Only a name inside valid JSON wins. Info without a name, no info and text that can't be
    // parsed each fall back to the signed-in user, without failing the sale.
    const std::vector<Case> cases = {
        {R"({"name":"Omar Cashier","employee_id":6})", "Omar Cashier"},
        {R"({"employee_id":6})", "Sara Admin"},
        {nullptr, "Sara Admin"},
        {"not json", "Sara Admin"},
    };
    qint64 id = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info ? c.info : "no cashier info");
        // Old sessions are removed first, so the one just opened is the only one the finalizer can
        // find. The id goes from 8 to 11 and the tab's sequence from 58 to 61, so no case repeats
        // a tab that is already sold.
        await(temp.db().sessionDao().deleteAllSessions());
        openSession(++id, c.info ? std::optional<QString>(QString::fromUtf8(c.info)) : std::nullopt);
        const auto result = finalize(tab({tender("Cash", "100")}, 50 + id));
        ASSERT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
        ASSERT_TRUE(result.receipt);
        EXPECT_EQ(result.receipt->cashierName.value_or(QString()), QString::fromUtf8(c.printed));
    }
}

// The same finalizer sees the same tab twice. The second call reports completed with created false
// and completes the tab again, while the database keeps one order.
TEST_F(OrderFinalizerTest, CollectingATabAgainCompletesItWithoutASecondSale) {
    openSession();
    const SectionState section = tab({tender("Cash", "80")});
    const auto first = finalize(section);
    ASSERT_EQ(first.outcome, OrderFinalizer::Outcome::completed);
    const auto again = finalize(section);
    EXPECT_EQ(again.outcome, OrderFinalizer::Outcome::completed);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.referenceNumber, first.referenceNumber);
    EXPECT_EQ(storedOrders().size(), 1u);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(OrderFinalizerTest, ANumberHeldByAnotherSaleGivesTheNextFreeOne) {
    openSession();
    // This morning's sales 000042 and 000043 were stored by an earlier run; the counter restarted lower.
    ASSERT_EQ(finalize(tab({tender("Cash", "80")}, 42)).outcome, OrderFinalizer::Outcome::completed);
    ASSERT_EQ(finalize(tab({tender("Cash", "80")}, 43)).outcome, OrderFinalizer::Outcome::completed);
    // The new finalizer starts without any memory of tabs 42 and 43, but their orders are still
    // stored. Its tab 42 is thus a new sale whose number is taken, and not a repeat as in the test
    // before.
    finalizer = makeFinalizer();
    const auto result = finalize(tab({tender("Cash", "100")}, 42));
    ASSERT_EQ(result.outcome, OrderFinalizer::Outcome::completed);
    EXPECT_TRUE(result.created);
    // 42 and 43 are both in use, so the sale moves on to 44, and the receipt must show that same
    // number.
    EXPECT_EQ(result.referenceNumber, QStringLiteral("20260315-RIY01-000044"));
    EXPECT_EQ(result.receipt->invoiceNumber, result.referenceNumber);
    EXPECT_EQ(storedOrders().size(), 3u);
    // Only the reference number moves on; the tab is still completed under its own id 42.
    EXPECT_EQ(completed.back().first, 42);
}

TEST_F(OrderFinalizerTest, ASecondCallWhileOneRunsDoesNothing) {
    openSession();
    const SectionState section = tab({tender("Cash", "80")});
    // A QCoro task starts running when it is called and not when it is awaited. The tab is
    // therefore already marked as busy on the next line, while the first sale waits on the
    // database.
    auto first = finalizer->finalize(section);
    EXPECT_TRUE(finalizer->isFinalizing(42));
    // The second call comes back at once without touching the first, which then finishes as usual,
    // so there is one order and one completion.
    const auto second = await(finalizer->finalize(section));
    EXPECT_EQ(second.outcome, OrderFinalizer::Outcome::busy);
    const auto done = await(std::move(first));
    EXPECT_EQ(done.outcome, OrderFinalizer::Outcome::completed);
    EXPECT_FALSE(finalizer->isFinalizing(42));
    EXPECT_EQ(storedOrders().size(), 1u);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(OrderFinalizerTest, AStoreFailureIsReportedAndNothingCompletes) {
    openSession();
    // The order table refuses the write.
    await(temp.db().customStatement(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON orders BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    // The session is open, so the sale gets as far as the insert, which the trigger aborts. The
    // failure comes from the database itself.
    const auto result = finalize(tab({tender("Cash", "80")}));
    EXPECT_EQ(result.outcome, OrderFinalizer::Outcome::failed);
    ASSERT_TRUE(result.message.has_value());
    EXPECT_TRUE(result.message->en.startsWith(QStringLiteral("Order failed: "))) << result.message->en.toStdString();
    // Neither step may run after a failed store: the tab stays open for another try, and no
    // receipt is printed for a sale that doesn't exist.
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(pdfReceipts.empty());
}

}  // namespace
