/*
 * Checks how a cart, its tenders and the session become the data printed on a receipt. The static
 * steps for line amounts, line names, printed tenders and change are tested one by one, then
 * build() is run as a whole with a session and without one. Change depends on the step before it:
 * it is worked out from the printed tenders, so a tender left off the receipt does not count as
 * paid. The clock is a fixed time, which makes the receipt's date comparable.
 */
#include <gtest/gtest.h>

#include "core/app_session/domain/session_snapshot_source.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

const QDateTime kNow(QDate(2025, 3, 1), QTime(14, 5), Qt::LocalTime);

// Takes a null snapshot too, which stands for a till without a session.
ReceiptDataBuilder builderWith(AppSessionSnapshotPtr snapshot) {
    return ReceiptDataBuilder(std::make_shared<FunctionSnapshotSource>(std::move(snapshot)), [] { return kNow; });
}

TenderEntity tender(const char* method, const char* amount, TenderStatus status) {
    TenderEntity t;
    t.method = QString::fromLatin1(method);
    t.amount = m(amount);
    t.status = status;
    return t;
}

// Tax and discount are percentages, and the name may be plain text or JSON with one entry per
// language.
PosCartLineEntity line(const QString& name, qint64 quantity, const char* price, const char* tax, const char* discount) {
    PosCartLineEntity l;
    l.name = name;
    l.quantity = quantity;
    l.unitPrice = m(price);
    l.taxRate = m(tax);
    l.discountPercent = m(discount);
    return l;
}

// The unit price has VAT but no discount: 10 x 1.15 = 11.50. The line total has both: 2 x 10 = 20,
// less 10% = 18, plus 15% = 20.70. It is therefore not the quantity times the unit price shown.
TEST(ReceiptDataBuilderTest, LinesIncludeVatAfterTheirDiscount) {
    const ReceiptLineItem item =
        ReceiptDataBuilder::lineItem(line(QStringLiteral("{\"en\":\"Tea\",\"ar\":\"شاي\"}"), 2, "10", "15", "10"));
    EXPECT_EQ(item.name, QStringLiteral("Tea"));
    EXPECT_EQ(item.quantity, 2);
    EXPECT_EQ(item.unitPrice, m("11.5"));
    EXPECT_EQ(item.lineTotal, m("20.7"));
}

// A JSON object with neither English nor Arabic is shown as its whole text, as is JSON that is not
// an object, so a line does not end up without a name.
TEST(ReceiptDataBuilderTest, LineNamesTakeEnglishThenArabicThenTheText) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"{\"en\":\"Tea\",\"ar\":\"شاي\"}", "Tea"},
        {"{\"ar\":\"شاي\"}", "شاي"},
        {"{\"fr\":\"Thé\"}", "{\"fr\":\"Thé\"}"},
        {"Plain tea", "Plain tea"},
        {"[1,2]", "[1,2]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptDataBuilder::lineName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown)) << c.name;
}

// Cash is recognised in any letter case and printed whatever its status, even failed; a card needs
// an approval. The 3, 4 and 1 remain, in the order they were given.
TEST(ReceiptDataBuilderTest, PrintsApprovedAndCashTendersOnly) {
    const std::vector<TenderEntity> tenders = {tender("Card", "5", TenderStatus::pending),
                                               tender("CASH", "3", TenderStatus::idle),
                                               tender("Card", "4", TenderStatus::approved),
                                               tender("Card", "6", TenderStatus::declined),
                                               tender("cash", "1", TenderStatus::failed)};
    const auto printed = ReceiptDataBuilder::printedTenders(tenders);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0].method, QStringLiteral("CASH"));
    EXPECT_EQ(printed[1].amount, m("4"));
    EXPECT_EQ(printed[2].method, QStringLiteral("cash"));
}

TEST(ReceiptDataBuilderTest, ChangeIsWhatThePrintedAmountsLeaveOver) {
    // The total is rounded to two places before it is subtracted, so that the change agrees with
    // the figures on paper: 7.654 prints as 7.65 and 10 leaves 2.35. Paying less than the total
    // gives 0, not a negative amount.
    const struct {
        const char* paid;
        const char* total;
        const char* change;
    } cases[] = {
        {"10", "9.995", "0"},      // the total prints as 10.00
        {"10", "7.654", "2.35"},
        {"10", "9.9949", "0.01"},  // prints 9.99
        {"10", "10", "0"},
        {"5", "10", "0"},
        {"12.5", "10", "2.5"},
    };
    for (const auto& c : cases) {
        const std::vector<ReceiptTender> paid = {ReceiptTender{QStringLiteral("Cash"), m(c.paid), {}, {}}};
        EXPECT_EQ(ReceiptDataBuilder::change(paid, m(c.total)), m(c.change)) << c.paid << " for " << c.total;
    }
}

TEST(ReceiptDataBuilderTest, FillsTheSellerStoreAndCashierFromTheSession) {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.companyNameAr = QStringLiteral("مخبز النخيل");
    tenant.companyNameEn = QStringLiteral("Palm Bakery");
    tenant.vatNumber = QStringLiteral("310122393500003");
    snapshot->activeTenant = tenant;
    LocationEntity location;
    location.storeCode = QStringLiteral("B-01");
    location.telephone = QStringLiteral("0110000000");
    snapshot->location = location;
    snapshot->user.name = QStringLiteral("Sara");

    const ReceiptData receipt = builderWith(snapshot).build(
        {line(QStringLiteral("Tea"), 3, "10", "15", "0")}, QStringLiteral("20250301-B01-000001"), QStringLiteral("QR"),
        {tender("Cash", "40", TenderStatus::idle), tender("Card", "40", TenderStatus::pending)}, m("0"), m("30"), m("4.5"),
        m("34.5"));
    EXPECT_EQ(receipt.sellerNameAr, tenant.companyNameAr);
    EXPECT_EQ(receipt.vatNumber, tenant.vatNumber);
    // The tenant has no registration number, and the field stays absent instead of turning into
    // empty text.
    EXPECT_FALSE(receipt.crNumber.has_value());
    // The branch line is filled from the location's store code.
    EXPECT_EQ(receipt.branch, QStringLiteral("B-01"));
    EXPECT_EQ(receipt.cashierName, QStringLiteral("Sara"));
    EXPECT_EQ(receipt.dateTime, kNow);
    EXPECT_EQ(receipt.taxableAmount, m("30"));
    // The pending card is left out, so the change is 40 - 34.50 = 5.50; counting both tenders
    // would make it 45.50.
    EXPECT_EQ(receipt.tenders.size(), 1u);
    EXPECT_EQ(receipt.change, m("5.5"));
    EXPECT_EQ(receipt.items.at(0).lineTotal, m("34.5"));

    const QDateTime stored(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime);
    // A time passed in, as for an order sold earlier, wins over the clock.
    EXPECT_EQ(builderWith(snapshot).build({}, {}, {}, {}, {}, {}, {}, {}, stored).dateTime, stored);
}

// Without a session the seller names are empty and the optional fields absent. Nothing was paid
// towards the total of 1, so the change is 0.
TEST(ReceiptDataBuilderTest, NeverFailsWithoutASession) {
    const ReceiptData receipt = builderWith(nullptr).build({}, QStringLiteral("1"), {}, {}, {}, m("1"), {}, m("1"));
    EXPECT_TRUE(receipt.sellerNameAr.isEmpty());
    EXPECT_TRUE(receipt.sellerNameEn.isEmpty());
    EXPECT_FALSE(receipt.vatNumber.has_value());
    EXPECT_FALSE(receipt.cashierName.has_value());
    EXPECT_EQ(receipt.change, Money());
}

}  // namespace
