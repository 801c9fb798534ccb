/*
 * Checks the money figures that a SectionState derives from its cart lines and tenders: subtotal,
 * discount, tax, total and what remains to be paid. Hand-worked carts fix the rounding rules, and
 * a second calculation in 128-bit integers confirms them over many generated carts. The remaining
 * tests cover when a tab may be validated, which tenders lock it or count as pending, line
 * equality, and what a tender's description leaves out.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "features/point_of_sale/domain/entities/pos_orders_state.h"

// Amounts printed as figures in failures.
static void PrintTo(const Money& amount, std::ostream* out) { *out << amount.describe().toStdString(); }

namespace {

// Takes text rather than a double, so that an amount such as 8.70 is exact; the text must parse,
// as the result is dereferenced unchecked.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Tax and discount are percentages, so "15" means 15 %.
PosCartLineEntity line(qint64 itemId, const char* price, qint64 qty, const char* tax = "0", const char* discount = "0") {
    return PosCartLineEntity{std::nullopt, itemId, QStringLiteral("{\"en\":\"Item\"}"), m(price), m(tax), qty, std::nullopt, m(discount)};
}

// The id is made from the amount, so two tenders of the same amount share an id; tests that change
// one reach it by index.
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
    // 3 × 10.00 is 30, less 10 % is 27, and 15 % tax on that is 4.05, which gives 31.05. The tax
    // is taken after the discount; on the full 30 it would be 4.50.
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
    // 15 % of 8.70 is exactly 1.305, which rounds to 1.31, and 8.70 + 1.31 is 10.01.
    const SectionState tab = tabWith({line(1, "8.70", 1, "15")});
    EXPECT_EQ(tab.taxTotal().text(), QStringLiteral("1.31"));
    EXPECT_EQ(tab.total().text(), QStringLiteral("10.01"));
    // The total is made of the rounded figures, so the amounts shown on a receipt add up to it.
    EXPECT_EQ(tab.total(), tab.subtotal() - tab.discountTotal() + tab.taxTotal());
}

// The tab's figures computed apart, as exact fractions over 10^22 rounded once to the cent, ties
// away from zero: subtotal Σ p·q, discount Σ p·q·d/100, tax Σ p·q·(100 − d)/100·t/100.
struct ExactFigures {
    // 64 bits are too few: the tax on a single 8.70 at 15 % is already 1.305 · 10^22 of these
    // units.
    __extension__ using Wide = __int128;
    Wide subtotal = 0;  // in 10^-6 units
    Wide discount = 0;  // in 10^-14 units
    Wide tax = 0;       // in 10^-22 units

    // Each percentage in micros adds 6 decimals and its division by 100 adds 2 more, which is how
    // 6 decimals grow to 14 and then 22. The divisions are left to the unit, so nothing is rounded
    // while lines are added up.
    void add(const PosCartLineEntity& l) {
        const Wide gross = Wide(l.unitPrice.micros()) * l.quantity;
        subtotal += gross;
        discount += gross * l.discountPercent.micros();
        // 100'000'000 is 100 % in micros, so the bracket is the share left after the discount.
        tax += gross * (Wide(100'000'000) - l.discountPercent.micros()) * l.taxRate.micros();
    }
    // Turns a sum with the given number of decimals into whole cents; decimals must be at least 2.
    static Money cents(Wide value, int decimals) {
        Wide divisor = 1;
        for (int i = 0; i < decimals - 2; ++i) divisor *= 10;
        const Wide magnitude = value < 0 ? -value : value;
        // Adds half a divisor before the integer division, on the magnitude so that negative ties
        // also move away from zero. For 1.305 in 22 decimals the divisor is 10^20 and the value
        // 130.5 of them: (261 + 1) / 2 = 131 cents.
        const Wide rounded = (magnitude * 2 + divisor) / (divisor * 2);
        // A cent is 10,000 micros.
        return Money::fromMicros(static_cast<qint64>((value < 0 ? -rounded : rounded) * 10'000));
    }
    Money subtotalFigure() const { return cents(subtotal, 6); }
    Money discountFigure() const { return cents(discount, 14); }
    Money taxFigure() const { return cents(tax, 22); }
};

// Sums all lines before rounding, so a tab that rounded line by line would differ here. Only the
// total is built from figures that are already rounded.
void expectExactFigures(const SectionState& tab, const std::string& what) {
    ExactFigures exact;
    for (const auto& l : tab.order.items.values()) exact.add(l);
    EXPECT_EQ(tab.subtotal(), exact.subtotalFigure()) << what;
    EXPECT_EQ(tab.discountTotal(), exact.discountFigure()) << what;
    EXPECT_EQ(tab.taxTotal(), exact.taxFigure()) << what;
    EXPECT_EQ(tab.total(), exact.subtotalFigure() - exact.discountFigure() + exact.taxFigure()) << what;
}

// Each figure is rounded once, from the exact amount: a tax first rounded to the micro-unit and then
// to the cent is a cent off where the exact amount lies just under a half cent.
TEST(PosCartFigures, FiguresEqualTheExactAmountsRoundedOnce) {
    struct Case {
        const char* price;
        qint64 qty;
        const char* tax;
        const char* discount;
        const char* taxTotal;
    };
    // In the first case, rounding to the micro-unit first would give 872.805000 and then 872.81
    // instead of 872.80.
    const Case cases[] = {
        {"894.13", 35, "5", "44.22", "872.80"},  // exactly 872.8049995
        {"8.70", 1, "15", "0", "1.31"},          // a tie: 1.305
        {"10.00", 3, "15", "10", "4.05"},
        {"0.01", 1, "15", "0", "0"},              // 0.0015
        {"0.03", 1, "50", "0", "0.02"},           // 0.015
        {"19.99", 7, "15", "33.33", "13.99"},     // 13.9937...
        {"1234.567", 3, "15", "12.5", "486.11"},  // 486.1107...
        {"0", 4, "15", "10", "0"},
    };
    for (const Case& c : cases) {
        const SectionState tab = tabWith({line(1, c.price, c.qty, c.tax, c.discount)});
        const std::string what = std::string(c.price) + " x " + std::to_string(c.qty) + " at " + c.discount + " % off, " + c.tax + " % tax";
        EXPECT_EQ(tab.taxTotal(), m(c.taxTotal)) << what;
        expectExactFigures(tab, what);
    }
    // Carts of several lines of every kind, from a fixed seed.
    QRandomGenerator random(20260315);
    // Draws from 0 up to and including maxCents, as bounded() leaves out its upper limit; the
    // optional third decimal gives prices finer than a cent.
    auto amount = [&random](qint64 maxCents, bool thirdDecimal) {
        const qint64 cents = random.bounded(maxCents + 1);
        return Money::fromMicros(cents * 10'000 + (thirdDecimal ? random.bounded(10) * 1'000 : 0));
    };
    const Money commonRates[] = {Money(), m("5"), m("15")};
    for (int cart = 0; cart < 50'000; ++cart) {
        SectionState tab = SectionState::initial(1);
        const int lines = 1 + random.bounded(4);
        for (int i = 0; i < lines; ++i) {
            PosCartLineEntity l = line(i + 1, "0", 1 + random.bounded(60));
            // Prices reach 2000.00, about one in four with a third decimal. Tax is a free rate up
            // to 25 % in about a third of the lines and otherwise 0, 5 or 15 %; about half the
            // lines have a discount, up to 100 %.
            l.unitPrice = amount(200'000, random.bounded(4) == 0);
            l.taxRate = random.bounded(3) == 0 ? amount(2'500, false) : commonRates[random.bounded(3)];
            l.discountPercent = random.bounded(2) == 0 ? Money() : amount(10'000, false);
            tab.order.items.append(l);
        }
        expectExactFigures(tab, "cart " + std::to_string(cart));
        // One wrong rule would fail in thousands of carts, so the run ends at the first; the fixed
        // seed makes its number repeatable.
        if (HasFailure()) break;
    }
}

TEST(PosCartFigures, RemainingAndValidation) {
    struct Case {
        const char* tendered;
        const char* remaining;
        bool canValidate;
    };
    // The total is 31.05. A tender of 31.048 is 0.002 short, which rounds to nothing and passes;
    // 31.04 leaves a whole cent and does not. Overpaying gives a negative remainder, the change
    // due, and still validates.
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
    // Nothing remains to be paid, but a tab without a tender cannot be validated; a tender of 0 is
    // enough.
    EXPECT_FALSE(free.canValidate());
    free.payment.tenders = {tender("0")};
    EXPECT_TRUE(free.canValidate());
}

TEST(PosCartFigures, TenderFlags) {
    SectionState tab = tabWith({line(1, "10", 1)}, {tender("5", "Cash", TenderStatus::approved), tender("5", "Card", TenderStatus::declined)});
    EXPECT_EQ(tab.tenderedAmount(), m("10"));  // a declined tender still counts
    // The approved cash tender does not lock the tab, whereas an approved card tender does, as the
    // next step shows.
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
    // The tax rate is left out of the comparison too, while the note below counts.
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
