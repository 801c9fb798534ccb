#include <gtest/gtest.h>

#include "features/point_of_sale/domain/entities/pos_orders_state.h"

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

PosCartLineEntity line(qint64 itemId, const char* price, qint64 qty, const char* tax = "0", const char* discount = "0") {
    return PosCartLineEntity{std::nullopt, itemId, QStringLiteral("{\"en\":\"Item\"}"), m(price), m(tax), qty, std::nullopt, m(discount)};
}

TenderEntity tender(const char* amount, const char* method = "Cash", TenderStatus status = TenderStatus::idle) {
    return TenderEntity{QStringLiteral("t-%1").arg(QString::fromLatin1(amount)), QString::fromLatin1(method), m(amount), status,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

SectionState tabWith(std::initializer_list<PosCartLineEntity> lines, std::initializer_list<TenderEntity> tenders = {}) {
    SectionState tab = SectionState::initial(1);
    for (const auto& l : lines) tab.order.items.append(l);
    tab.payment.tenders = tenders;
    return tab;
}

TEST(PosCartFigures, DiscountedTaxedLineIsExactAndTotalsRoundOncePerFigure) {
    const SectionState tab = tabWith({line(1, "10.00", 3, "15", "10")});
    const auto& l = tab.order.items.values().front();
    EXPECT_EQ(l.lineDiscount(), m("3"));
    EXPECT_EQ(l.lineTotal(), m("27"));
    EXPECT_EQ(l.lineTax(), m("4.05"));
    EXPECT_EQ(tab.total(), m("31.05"));
    EXPECT_EQ(tab.total().text(), QStringLiteral("31.05"));
}

// In binary doubles the total of 8.70 at 15 % was 10.004999..., which showed 10.00.
TEST(PosCartFigures, TaxTieRoundsAwayFromZeroInTheTotalToo) {
    const SectionState tab = tabWith({line(1, "8.70", 1, "15")});
    EXPECT_EQ(tab.taxTotal().text(), QStringLiteral("1.31"));
    EXPECT_EQ(tab.total().text(), QStringLiteral("10.01"));
    EXPECT_EQ(tab.total(), tab.subtotal() - tab.discountTotal() + tab.taxTotal());
}

TEST(PosCartFigures, RemainingAndValidation) {
    struct Case {
        const char* tendered;
        const char* remaining;
        bool canValidate;
    };
    for (const Case& c : {Case{"31.048", "0", true}, Case{"31.04", "0.01", false}, Case{"50", "-18.95", true}}) {
        const SectionState tab = tabWith({line(1, "10.00", 3, "15", "10")}, {tender(c.tendered)});
        EXPECT_EQ(tab.remaining(), m(c.remaining)) << c.tendered;
        EXPECT_EQ(tab.canValidate(), c.canValidate) << c.tendered;
    }
}

TEST(PosCartFigures, EmptyAndZeroPricedTabs) {
    const SectionState empty = SectionState::initial(1);
    EXPECT_TRUE(empty.total().isZero());
    EXPECT_TRUE(empty.remaining().isZero());
    EXPECT_FALSE(empty.canValidate());

    SectionState free = tabWith({line(1, "0", 2)});
    EXPECT_TRUE(free.remaining().isZero());
    EXPECT_FALSE(free.canValidate());
    free.payment.tenders = {tender("0")};
    EXPECT_TRUE(free.canValidate());
}

TEST(PosCartFigures, TenderFlags) {
    SectionState tab = tabWith({line(1, "10", 1)}, {tender("5", "Cash", TenderStatus::approved), tender("5", "Card", TenderStatus::declined)});
    EXPECT_EQ(tab.tenderedAmount(), m("10"));  // a declined tender still counts
    EXPECT_FALSE(tab.hasLockedPayments());
    EXPECT_FALSE(tab.hasPendingTender());
    tab.payment.tenders[1].status = TenderStatus::approved;
    EXPECT_TRUE(tab.hasLockedPayments());
    tab.payment.tenders[0].status = TenderStatus::pending;
    EXPECT_TRUE(tab.hasPendingTender());
}

TEST(PosCartFigures, LineEqualityIgnoresNameAndImage) {
    PosCartLineEntity a = line(1, "10", 1, "15");
    PosCartLineEntity b = a;
    b.name = QStringLiteral("other");
    b.image = QStringLiteral("http://x/y.png");
    b.taxRate = m("5");
    EXPECT_EQ(a, b);
    b.note = QStringLiteral("no ice");
    EXPECT_NE(a, b);
}

TEST(PosCartFigures, TenderTextMasksCardSecrets) {
    TenderEntity t = tender("10", "Card", TenderStatus::approved);
    t.approvalCode = QStringLiteral("APPROVAL-778899");
    t.receiptData = QStringLiteral("RECEIPT-SECRET-BLOB");
    const QString text = t.describe();
    EXPECT_FALSE(text.contains(QStringLiteral("778899")));
    EXPECT_FALSE(text.contains(QStringLiteral("RECEIPT-SECRET")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("TenderEntity(id: ")));
}

}  // namespace
