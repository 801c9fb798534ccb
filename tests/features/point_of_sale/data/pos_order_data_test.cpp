/*
 * Checks what a finished sale leaves in the database and what is read back from it: reference
 * numbers, order, item and tender rows, and customers. Sales go through the fixture's use case and
 * the rows are then selected directly, while the read side is tested through the repository's
 * watch calls, with first() taking a delivered value. The reference number tests skip the use case
 * and plant orders with storeOrder(), so that ids, uuids and references can be chosen freely. The
 * database, clock and use case come from the fixture, and the rows one test step stores are still
 * there for the next step.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/mappers/pos_mappers.h"
#include "core/app_session/domain/session_snapshot_source.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/support/pos_order_fixture.h"

using test_support::await;
using test_support::waitUntil;

namespace {

class PosOrderDataTest : public PosOrderFixture {
protected:
    // Turns a watch into a single value: subscribes, waits until the callback has run, and returns
    // what it delivered. The handle in watch stays in scope during the wait, and the subscription
    // ends with it on return. If nothing arrives, the expectation fails but a default T is
    // returned, so the caller goes on without reading an empty optional. When T is itself an
    // optional, got is nested: the outer level says a callback came, the inner one whether a row
    // was found.
    template <class T, class Subscribe>
    T first(Subscribe subscribe) {
        std::optional<T> got;
        auto watch = subscribe([&](const T& value) { got = value; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(T{});
    }
    // Writes the order row directly, past the use case, so a test can pair any uuid with any
    // reference number or with none.
    void storeOrder(qint64 id, const QString& uuid, std::optional<QString> reference) {
        auto order = db::OrdersCompanion::insert(uuid, QStringLiteral("completed"));
        order.id = id;
        order.referenceNumber = reference;
        await(temp.db().insert(order));
    }
    // Missing or unreadable text gives an empty object, so a later lookup yields an undefined
    // value and the comparison fails instead of the test crashing.
    static QJsonObject parse(const std::optional<QString>& text) {
        return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
    }
};

TEST_F(PosOrderDataTest, ReferenceNumbersJoinDateCodeAndPaddedSequence) {
    const QDateTime at(QDate(2026, 3, 15), QTime(23, 59));
    struct Case {
        std::optional<QString> code;
        qint64 sequence;
        QString expected;
    };
    // The code is put in upper case and stripped of everything but letters and digits; if it is
    // absent or nothing remains, POS takes its place. The sequence is padded to six digits but not
    // cut, so 1234567 keeps all seven.
    const std::vector<Case> cases{
        {QStringLiteral("riy-01"), 42, QStringLiteral("20260315-RIY01-000042")},
        {QStringLiteral("main store #2"), 7, QStringLiteral("20260315-MAINSTORE2-000007")},
        {std::nullopt, 1, QStringLiteral("20260315-POS-000001")},
        {QStringLiteral("#-!"), 1, QStringLiteral("20260315-POS-000001")},
        {QStringLiteral("x"), 1234567, QStringLiteral("20260315-X-1234567")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReferenceNumberGenerator::fromSequence(c.sequence, at, c.code), c.expected) << c.expected.toStdString();
}

TEST_F(PosOrderDataTest, LastSequenceCountsTodaysReferenceNumbersAlsoAfterReconciliation) {
    const QDateTime today(QDate(2026, 3, 15), QTime(9, 0));
    const auto code = std::optional<QString>(QStringLiteral("riy-01"));
    // With no orders stored the last sequence is 0, so the numbering can begin at 1.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, code)), 0);
    // Orders made here carry the reference as their uuid too, so these eleven rows hold the
    // sequence in both columns.
    for (int i = 1; i <= 11; ++i) {
        const QString ref = ReferenceNumberGenerator::fromSequence(i, today, code);
        storeOrder(-i, ref, ref);
    }
    // Reconciled: the server's uuid, our reference number.
    storeOrder(9001, QStringLiteral("0e0f5d6c-7a55-4c52-9e59-2b8e6d6f1a11"),
               ReferenceNumberGenerator::fromSequence(12, today, code));
    // Yesterday, another location and an odd-looking code: not counted.
    storeOrder(-40, QStringLiteral("20260314-RIY01-000099"), QStringLiteral("20260314-RIY01-000099"));
    // RIY01X begins with RIY01, so a search that did not include the dash after the code would
    // wrongly find 99 here.
    storeOrder(-41, QStringLiteral("20260315-RIY01X-000099"), QStringLiteral("20260315-RIY01X-000099"));
    // The reference is null here, so the row could count through its uuid alone; the percent sign
    // is part of the stored code, which therefore differs from RIY01.
    storeOrder(-42, QStringLiteral("20260315-RIY01%-000099"), std::nullopt);
    // The answer 12 comes from the reconciled order, whose sequence stands in the reference number
    // and not in the uuid.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, code)), 12);
    // Rows with a location code do not count for a caller without one, even on the same day.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, std::nullopt)), 0);
}

// The highest number, not the last text: a seventh digit counts, and text after the digits does not.
TEST_F(PosOrderDataTest, LastSequenceIsTheHighestNumberOfTheDay) {
    const QDateTime today(QDate(2026, 3, 16), QTime(9, 0));
    const auto code = std::optional<QString>(QStringLiteral("RIY01"));
    // Compared as text, 999999 sorts after 1000000, so an answer taken from the last text would
    // stick at 999999 and hand out the same next number again.
    storeOrder(-1, QStringLiteral("20260316-RIY01-999999"), QStringLiteral("20260316-RIY01-999999"));
    storeOrder(-2, QStringLiteral("0e0f5d6c-7a55-4c52-9e59-2b8e6d6f1a12"), QStringLiteral("20260316-RIY01-1000000"));
    storeOrder(-3, QStringLiteral("20260316-RIY01-1000001x"), std::nullopt);
    // The highest number comes from the third order, which has it in the uuid alone: the x is
    // dropped and 1000001 remains. Both columns are thus searched, and the result is compared as a
    // number.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, code)), 1000001);
}

// An id made of digits loses its leading zeros, so 0012 gives 12 and 000 gives 0. Other ids keep
// their letters and digits in upper case, so dev-42 gives DEV42. An id without Latin letters or
// digits gives no code, just like an absent one.
TEST_F(PosOrderDataTest, EachDeviceHasItsOwnCodeAndItsSequenceReadsTheEarlierFormToo) {
    // Ids that share their last run of digits still give two codes.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> codes{
        {QStringLiteral("7"), QStringLiteral("7")},
        {QStringLiteral("0012"), QStringLiteral("12")},
        {QStringLiteral("000"), QStringLiteral("0")},
        {QStringLiteral("dev-42"), QStringLiteral("DEV42")},
        {QStringLiteral("till-42"), QStringLiteral("TILL42")},
        {QStringLiteral("9f3a-17"), QStringLiteral("9F3A17")},
        {QStringLiteral("c20b-17"), QStringLiteral("C20B17")},
        {QStringLiteral("front"), QStringLiteral("FRONT")},
        {QStringLiteral("٣-—"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto& [id, code] : codes)
        EXPECT_EQ(ReferenceNumberGenerator::deviceCodeOf(id), code) << id.value_or("none").toStdString();

    // Two tills of one location: the same day and sequence, two references.
    const QDateTime today(QDate(2026, 12, 27), QTime(9, 0));
    // Each call builds its own session with the same location and another device id. The lambda
    // captures the shared pointer, so the snapshot lives as long as the source that hands it out.
    auto snapshotFor = [](std::optional<QString> deviceId) {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        LocationEntity location;
        location.id = 7;
        location.code = QStringLiteral("RIY01");
        snapshot->location = location;
        snapshot->deviceId = std::move(deviceId);
        return std::make_shared<FunctionSnapshotSource>([snapshot] { return AppSessionSnapshotPtr(snapshot); });
    };
    // The sources are kept in variables because referenceCodeOf() and locationCodeOf() are given
    // plain pointers, which do not keep them alive.
    const auto counter2 = snapshotFor(QStringLiteral("2"));
    const auto counter3 = snapshotFor(QStringLiteral("3"));
    const auto second = ReferenceNumberGenerator::referenceCodeOf(counter2.get());
    const auto third = ReferenceNumberGenerator::referenceCodeOf(counter3.get());
    // The reference code is the location code, a D and the device code, so RIY01 and 2 give
    // RIY01D2.
    EXPECT_EQ(ReferenceNumberGenerator::fromSequence(1, today, second), QStringLiteral("20261227-RIY01D2-000001"));
    EXPECT_EQ(ReferenceNumberGenerator::fromSequence(1, today, third), QStringLiteral("20261227-RIY01D3-000001"));
    EXPECT_EQ(ReferenceNumberGenerator::referenceCodeOf(snapshotFor(QStringLiteral("front")).get()),
              QStringLiteral("RIY01DFRONT"));
    // Dashes alone give no device code, so the D is left out as well and the location code stands
    // by itself.
    EXPECT_EQ(ReferenceNumberGenerator::referenceCodeOf(snapshotFor(QStringLiteral("--")).get()), QStringLiteral("RIY01"));

    // The sequence goes on from this device's numbers of either form, never from another device's.
    const auto legacy = ReferenceNumberGenerator::locationCodeOf(counter3.get());
    // Three orders of one day: number 4 in the earlier form without a device, number 2 from device
    // 3 and number 9 from device 2.
    storeOrder(-1, QStringLiteral("5d2b0c55-1b5e-4b8f-9d67-6b7a4c1e2f01"), QStringLiteral("20261227-RIY01-000004"));
    storeOrder(-2, QStringLiteral("5d2b0c55-1b5e-4b8f-9d67-6b7a4c1e2f02"), QStringLiteral("20261227-RIY01D3-000002"));
    storeOrder(-3, QStringLiteral("5d2b0c55-1b5e-4b8f-9d67-6b7a4c1e2f03"), QStringLiteral("20261227-RIY01D2-000009"));
    // Device 3 looks at its own 2 and the earlier form's 4 and takes the higher; the 9 of device 2
    // plays no part.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, third, legacy)), 4);
    storeOrder(-4, QStringLiteral("5d2b0c55-1b5e-4b8f-9d67-6b7a4c1e2f04"), QStringLiteral("20261227-RIY01D3-000005"));
    // Once its own number 5 is stored it passes the earlier form's 4, so the device's own row now
    // decides.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, third, legacy)), 5);
    // Without the earlier code only the device's own numbers 2 and 5 are considered, which gives
    // the same 5.
    EXPECT_EQ(await(ReferenceNumberGenerator::lastSequence(temp.db(), today, third)), 5);
}

TEST_F(PosOrderDataTest, ASaleStoresExactRoundedFiguresWithPricesAsGiven) {
    // The first line is 3 x 10.00 = 30.00, less 10% = 27.00, plus 15% VAT of 4.05 = 31.05. The
    // second has no discount and is there for its rounding.
    auto p = params({line(1, "10.00", "15", 3, "10"), line(2, "8.70", "15", 1)});
    const qint64 id = await(useCase->call(p)).value();
    // The first order made on the device gets the id -1; ids made locally are negative, while the
    // reconciled order in the reference number test has a positive one.
    EXPECT_EQ(id, -1);
    const auto items = await(temp.db().select<db::OrderItem>());
    ASSERT_EQ(items.size(), 2u);
    const auto& a = items[0];
    EXPECT_EQ(a.orderId, -1);
    EXPECT_EQ(a.price, 10.0);
    // The unit price with tax is taken before the discount: 10.00 x 1.15 = 11.50.
    EXPECT_EQ(a.priceInclTax, 11.5);
    EXPECT_EQ(a.subtotal, 30.0);
    EXPECT_EQ(a.discountAmount, 3.0);
    EXPECT_EQ(a.taxableAmount, 27.0);
    EXPECT_EQ(a.rowTotal, 27.0);
    EXPECT_EQ(a.taxAmount, 4.05);
    EXPECT_EQ(a.rowTotalInclTax, 31.05);
    EXPECT_EQ(a.createdAt, trustedNow);
    // 8.70 x 1.15 is 10.005 exactly, never 10.004999999999999.
    EXPECT_EQ(items[1].price, 8.7);
    // The half cent rounds up to 10.01. A binary product just under 10.005 would round down to
    // 10.00, which is why the amount has to be worked out in decimals before it is stored as a
    // double.
    EXPECT_EQ(items[1].priceInclTax, 10.01);
    const auto orders = await(temp.db().select<db::Order>());
    ASSERT_EQ(orders.size(), 1u);
    // The two lines come to about 41 with tax, so the order's 115.0 is not added up from them: the
    // row keeps the total it was given.
    EXPECT_EQ(orders[0].subtotalInclTax, 115.0);
    EXPECT_EQ(orders[0].status, QStringLiteral("completed"));
    EXPECT_EQ(orders[0].source, QStringLiteral("pos"));
    EXPECT_TRUE(orders[0].sendToPos);
    EXPECT_EQ(orders[0].qrCodeData, QStringLiteral("QR=="));
    EXPECT_EQ(orders[0].posSessionId, 3);
    EXPECT_EQ(orders[0].createdAt, trustedNow);

    // A given instant wins over the trusted clock.
    const QDateTime at(QDate(2026, 3, 15), QTime(10, 0));
    const qint64 second = await(useCase->call(params({}), at)).value();
    // Two orders are stored by now and the select asks for no sort order, so the new one is found
    // by its id.
    for (const auto& order : await(temp.db().select<db::Order>()))
        if (order.id == second) { EXPECT_EQ(order.createdAt, at); }
}

TEST_F(PosOrderDataTest, TendersKeepTheirStatusAndMetaAndNeverAFullCardNumber) {
    auto card = tender(QStringLiteral("Card"), "15.50", TenderStatus::approved);
    card.approvalCode = QStringLiteral("A1");
    // The number appears once as text with spaces and once as a bare JSON number inside a nested
    // object, so masking has to go into nested objects and handle both types.
    card.receiptData = QStringLiteral("{\"pan\":\"5123 4567 8901 2346\",\"nested\":{\"card_number\":4111111111111111},\"scheme\":\"MC\"}");
    auto masked = tender(QStringLiteral("Card"), "1", TenderStatus::declined);
    masked.receiptData = QStringLiteral("{\"pan\":\"5123 45** **** 1234\"}");
    await(useCase->call(params({line(1, "1", "0", 1)}, {tender(QStringLiteral("Cash"), "90"), card, masked})));
    const auto tenders = await(temp.db().select<db::OrderTender>());
    ASSERT_EQ(tenders.size(), 3u);

    const QJsonObject cashMeta = parse(tenders[0].meta);
    EXPECT_EQ(tenders[0].status, QStringLiteral("idle"));
    EXPECT_EQ(cashMeta.value("status").toString(), QStringLiteral("idle"));
    // A key that is missing reads as undefined, not as null, so these checks also prove that the
    // keys are written out with null values.
    for (const char* key : {"transaction_uuid", "approval_code", "receipt_data"}) EXPECT_TRUE(cashMeta.value(key).isNull()) << key;
    // Compared as raw text because QJsonObject sorts its keys: after parsing, the order in which
    // they were stored would be lost.
    EXPECT_TRUE(tenders[0].meta->startsWith(QStringLiteral("{\"transaction_uuid\":null,\"approval_code\":null,\"status\"")));

    EXPECT_EQ(tenders[1].status, QStringLiteral("approved"));
    // The receipt is stored twice, in its own column and again within the meta, and both copies
    // have to be masked.
    for (const auto& text : {tenders[1].receiptData, tenders[1].meta}) {
        EXPECT_FALSE(text->contains(QStringLiteral("5123 4567"))) << text->toStdString();
        EXPECT_FALSE(text->contains(QStringLiteral("4111111111111111"))) << text->toStdString();
    }
    const QJsonObject receipt = parse(tenders[1].receiptData);
    // Twelve asterisks and the last four digits remain, and the spaces are gone.
    EXPECT_EQ(receipt.value("pan").toString(), QStringLiteral("************2346"));
    // The number has become a string: toString() on a JSON number would return empty text and fail
    // here.
    EXPECT_EQ(receipt.value("nested").toObject().value("card_number").toString(), QStringLiteral("************1111"));
    EXPECT_EQ(receipt.value("scheme").toString(), QStringLiteral("MC"));
    // The meta holds the receipt as JSON text within JSON, hence the two rounds of parsing.
    EXPECT_EQ(parse(parse(tenders[1].meta).value("receipt_data").toString()).value("pan").toString(),
              QStringLiteral("************2346"));
    // Already masked by the terminal: kept as it came.
    EXPECT_EQ(tenders[2].receiptData, QStringLiteral("{\"pan\":\"5123 45** **** 1234\"}"));
}

TEST_F(PosOrderDataTest, ASaleWithoutQrDataIsRefusedBeforeAnyWrite) {
    auto p = params({line(1, "1", "0", 1)});
    // Everything else about the sale is valid, so the missing QR data alone causes the refusal,
    // which comes back as an error result with a message.
    p.qrCodeData.reset();
    const Result<qint64> refused = await(useCase->call(p));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().en, QStringLiteral("an order needs its QR code data"));
    // Orders and outbox are both counted, so a refusal leaves neither a stored sale nor a queued
    // operation for a sale that does not exist.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
}

TEST_F(PosOrderDataTest, StoredRowsReadBackLeniently) {
    // Status text is matched without regard to case, and an unknown or empty one reads as idle, so
    // an unfamiliar status does not pass for an approval.
    const std::vector<std::pair<QString, TenderStatus>> statuses{
        {"APPROVED", TenderStatus::approved}, {"reversed", TenderStatus::idle}, {"Pending", TenderStatus::pending},
        {"declined", TenderStatus::declined}, {"FAILED", TenderStatus::failed}, {"", TenderStatus::idle}};
    for (const auto& [text, status] : statuses) EXPECT_EQ(pos_mappers::parseTenderStatus(text), status) << text.toStdString();

    using Names = QMap<QString, QString>;
    EXPECT_EQ(pos_mappers::parseNameMap(std::nullopt), (Names{{"en", "--"}}));
    EXPECT_EQ(pos_mappers::parseNameMap(QString()), (Names{{"en", "--"}}));
    EXPECT_EQ(pos_mappers::parseNameMap(QStringLiteral("{\"en\":\"Tea\",\"ar\":\"شاي\"}")), (Names{{"en", "Tea"}, {"ar", "شاي"}}));
    // Text that is not a JSON object is taken as the name itself, unchanged, for both languages.
    // This holds for valid JSON of another kind too: the quotes around Tea and the brackets of [1]
    // stay.
    for (const QString& text : {QStringLiteral("Plain tea"), QStringLiteral("\"Tea\""), QStringLiteral("[1]")})
        EXPECT_EQ(pos_mappers::parseNameMap(text), (Names{{"en", text}, {"ar", text}})) << text.toStdString();

    // NULL amounts read as 0; a missing time as the clock's.
    auto order = db::OrdersCompanion::insert(QStringLiteral("u"), QStringLiteral("completed"));
    // No amounts, time or customer are set, so the read below meets nulls in all of them.
    order.id = 5;
    await(temp.db().insert(order));
    auto lineRow = db::OrderItemsCompanion::insert(2);
    lineRow.orderId = 5;
    // The catalog has no item 77 yet, so the name stored with the line is the one to show.
    lineRow.itemId = 77;
    lineRow.name = QStringLiteral("Stored name");
    await(temp.db().insert(lineRow));
    auto tenderRow = db::OrderTendersCompanion::insert(5, QStringLiteral("Card"), 12.5, QStringLiteral("APPROVED"));
    await(temp.db().insert(tenderRow));

    const auto got = first<std::optional<PosOrderEntity>>(
        [&](auto on) { return useCase->repository().watchOrderById(5, nullptr, on); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->totalPrice, Money());
    EXPECT_EQ(got->subtotal, Money());
    EXPECT_EQ(got->createdAt, clock.now());
    EXPECT_FALSE(got->customer.has_value());
    const auto lines = first<std::vector<PosOrderDetailsEntity>>(
        [&](auto on) { return useCase->repository().watchOrderItems(5, nullptr, on); });
    ASSERT_EQ(lines.size(), 1u);
    // The stored name is plain text, so it fills both languages as in the name cases above.
    EXPECT_EQ(lines[0].name, (Names{{"en", "Stored name"}, {"ar", "Stored name"}}));
    EXPECT_EQ(lines[0].price, Money());
    const auto tenders = first<std::vector<TenderEntity>>(
        [&](auto on) { return useCase->repository().watchOrderTenders(5, nullptr, on); });
    ASSERT_EQ(tenders.size(), 1u);
    EXPECT_EQ(tenders[0].status, TenderStatus::approved);
    EXPECT_EQ(tenders[0].amount, *Money::parse(u"12.5"));

    // The catalog's current name wins over the stored one.
    auto item = db::ItemsCompanion::insert(QStringLiteral("{\"en\":\"Renamed\"}"));
    // The same id as the stored line's item, which is how the two are joined.
    item.id = 77;
    await(temp.db().catalogDao().upsertItemsWithCategories({{item, {}}}));
    // A fresh watch is opened, so the value it delivers is read after the catalog change.
    const auto renamed = first<std::vector<PosOrderDetailsEntity>>(
        [&](auto on) { return useCase->repository().watchOrderItems(5, nullptr, on); });
    ASSERT_EQ(renamed.size(), 1u);
    // The catalog's names replace the stored ones as a whole: the Arabic entry made from the
    // stored name is gone, not merged in.
    EXPECT_EQ(renamed[0].name, (Names{{"en", "Renamed"}}));
}

TEST_F(PosOrderDataTest, CustomersAreCreatedOnceByPhoneAndWatchedLive) {
    const PosCustomerEntity made = await(useCase->repository().createCustomer(
        QStringLiteral("+966501234567"), QStringLiteral("Sara"), QStringLiteral("Ali"), std::nullopt)).value();
    EXPECT_EQ(made.id, -1);
    EXPECT_EQ(made.fullName, QStringLiteral("Sara Ali"));
    // The national form 0501234567 and the international +966501234567 are the same phone, so the
    // first customer comes back. The new name is ignored and the phone stays in its international
    // form.
    const PosCustomerEntity again = await(useCase->repository().createCustomer(
        QStringLiteral("0501234567"), QStringLiteral("Other"), QStringLiteral(""), std::nullopt)).value();
    EXPECT_EQ(again, made);
    EXPECT_EQ(again.phoneNumber, QStringLiteral("+966501234567"));
    const auto all = first<std::vector<PosCustomerEntity>>(
        [&](auto on) { return useCase->repository().watchCustomers(nullptr, on); });
    // The list confirms that the second call added no row.
    EXPECT_EQ(all, std::vector<PosCustomerEntity>{made});
}

}  // namespace
