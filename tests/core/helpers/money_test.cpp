/*
 * Checks that money is counted in whole micro-units, millionths of a unit held in a qint64, and
 * rounded where that is asked for. parse, fromDouble and fromJson answer nullopt for what they
 * cannot take, whereas sums and products beyond the range throw; minus is the difference that
 * answers nullopt instead. timesRate and timesPercent give an ExactMoney, which keeps digits below
 * the micro-unit until round or roundedTo brings it back to Money. The last test covers the money
 * helpers that work on plain doubles.
 */
#include "core/helpers/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Builds an amount from text for the tests. Text that does not parse throws with the text as its
// message, so a mistyped amount stops the test and the empty optional is never dereferenced.
Money m(const char* text) {
    const std::optional<Money> value = Money::parse(QString::fromUtf8(text));
    if (!value) throw std::invalid_argument(text);
    return *value;
}

TEST(MoneyTest, ParsesDecimalTextExactlyAndRefusesTheRest) {
    // "12.5" is 12.5 x 1,000,000 = 12'500'000 micros, and "1.5E-1" is 0.15, so 150'000. Digits
    // past the sixth decimal are rounded with ties away from zero: 0.0000005 is half a micro and
    // gives 1, while 0.00000049 gives 0.
    const std::pair<const char*, qint64> read[] = {
        {"12", 12'000'000},     {"12.", 12'000'000},        {"12.5", 12'500'000},  {"-3.005", -3'005'000},
        {".5", 500'000},        {"+7", 7'000'000},          {" 4.25 ", 4'250'000}, {"007.010", 7'010'000},
        {"-0", 0},              {"1e3", 1'000'000'000},     {"1.5E-1", 150'000},   {"8.700000", 8'700'000},
        {"0.0000005", 1},       {"-0.0000005", -1},         {"0.00000049", 0},     {"1.2345674", 1'234'567},
        {"9223372036854.775807", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [text, micros] : read) {
        const std::optional<Money> value = Money::parse(QString::fromUtf8(text));
        // Stops here when there is no value, because the next line dereferences it.
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->micros(), micros) << text;
    }
    // The last text is 9223372036854775807.5 micros. The tie rounds up to 2^63, one past the
    // highest qint64, so it is refused although its first six decimals would fit.
    const char* refused[] = {"",  " ",    ".",    "-",  "abc", "1.2.3", "12a", "--1", "1e", "1e+",
                             "1,234.50", "0x10", "1 2", "nan", "inf",   "1e20", "99999999999999", "9223372036854.7758075"};
    for (const char* text : refused) EXPECT_EQ(Money::parse(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(Money::parse(QStringLiteral("١٢")), std::nullopt);  // only ASCII digits
}

TEST(MoneyTest, ReadsJsonAndSqliteRealsThroughTheirShortestDecimalText) {
    // The double nearest 8.7 is not exactly 8.7; going through its shortest text "8.7" gives the
    // 8'700'000 micros that were meant.
    EXPECT_EQ(Money::fromDouble(8.7)->micros(), 8'700'000);
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2)->micros(), 300'000);  // 0.30000000000000004
    EXPECT_EQ(Money::fromDouble(-1.005)->micros(), -1'005'000);
    EXPECT_EQ(Money::fromDouble(1e-7)->micros(), 0);
    // -1e13 looks moderate, but it is -1e19 micros, below the lowest qint64 of about -9.2e18.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e13})
        EXPECT_EQ(Money::fromDouble(bad), std::nullopt) << bad;

    const QJsonObject json = QJsonDocument::fromJson(
        R"({"n": 8.7, "i": 12, "s": "8.70", "sp": " -3.005 ", "bad": "12 SAR", "null": null, "b": true, "o": {}})").object();
    EXPECT_EQ(Money::fromJson(json["n"]), m("8.7"));
    EXPECT_EQ(Money::fromJson(json["i"]), m("12"));
    EXPECT_EQ(Money::fromJson(json["s"]), m("8.7"));
    EXPECT_EQ(Money::fromJson(json["sp"]), m("-3.005"));
    // Neither a boolean nor an object counts as an amount, and a missing key reads like a null.
    // Text with a currency behind it is refused whole; the leading 12 is not taken.
    for (const char* key : {"bad", "null", "b", "o", "missing"}) EXPECT_EQ(Money::fromJson(json[key]), std::nullopt) << key;
}

TEST(MoneyTest, SumsAndProductsAreExact) {
    EXPECT_EQ(m("0.1") + m("0.2"), m("0.3"));  // with doubles this is 0.30000000000000004
    EXPECT_EQ(m("19.99") * 3, m("59.97"));
    EXPECT_EQ(4 * m("-2.5"), m("-10"));
    EXPECT_EQ(m("10") - m("10.000001"), Money::fromMicros(-1));
    EXPECT_EQ(-m("3.2"), m("-3.2"));
    Money total;
    // A thousand additions of 10'000 micros give exactly 10'000'000; as doubles the small errors
    // of 0.01 would add up.
    for (int i = 0; i < 1000; ++i) total += m("0.01");
    EXPECT_EQ(total, Money::fromUnits(10));

    EXPECT_LT(m("1.004999"), m("1.005"));
    EXPECT_GT(m("-1"), m("-1.000001"));
    EXPECT_NE(m("1"), m("1.000001"));
    EXPECT_LE(m("2"), m("2.000000"));

    const Money largest = Money::fromMicros(std::numeric_limits<qint64>::max());
    EXPECT_THROW(largest + Money::fromMicros(1), std::overflow_error);
    EXPECT_THROW(largest * 2, std::overflow_error);
    // The count fits a qint64 as units but not after the multiplication by 1,000,000.
    EXPECT_THROW(Money::fromUnits(std::numeric_limits<qint64>::max()), std::overflow_error);
    // The difference that answers none instead of throwing.
    EXPECT_EQ(m("10.50").minus(m("0.75")), m("9.75"));
    // Taking away -0.000001 adds one micro to the highest value, which has no room for it.
    EXPECT_EQ(largest.minus(m("-0.000001")), std::nullopt);
    // Here the result would pass the lower end, at about twice the lowest value.
    EXPECT_EQ((-largest).minus(largest), std::nullopt);
    EXPECT_EQ(largest.minus(largest), Money());
}

TEST(MoneyTest, RatesAreExactToTheMicroUnitWithTiesAwayFromZero) {
    struct Case {
        const char* amount;
        const char* rate;
        const char* percent;  // the same rate in percent
        const char* product;
    };
    // In micros, 8.70 at 0.15 is 8'700'000 x 150'000 / 1'000'000 = 1'305'000, so 1.305. The
    // percent column divides by a further 100 and must reach the same product.
    const Case cases[] = {
        {"8.70", "0.15", "15", "1.305"},
        {"100", "0.15", "15", "15"},
        {"0.000001", "0.5", "50", "0.000001"},      // half a micro rounds away from zero
        {"-0.000001", "0.5", "50", "-0.000001"},
        {"0.000003", "0.1", "10", "0"},             // 0.3 micro
        {"1234.56", "0.0725", "7.25", "89.5056"},
        {"-19.99", "0.15", "15", "-2.9985"},
    };
    for (const Case& c : cases) {
        // roundedTo(6) turns the exact product back into whole micros, which is where the
        // half-micro cases meet their tie.
        EXPECT_EQ(m(c.amount).timesRate(m(c.rate)).roundedTo(6), m(c.product)) << c.amount << " x " << c.rate;
        EXPECT_EQ(m(c.amount).timesPercent(m(c.percent)).roundedTo(6), m(c.product)) << c.amount << " x " << c.percent << "%";
    }
}

// 8.70 at 15 % VAT: in doubles the total 8.7 + 1.305 is 10.004999999999999 and rounds to 10.00;
// the exact tax 1.305 rounds to 1.31 and the total to 10.01.
TEST(MoneyTest, VatOnACartLineRoundsOnTheExactTax) {
    const Money price = m("8.70");
    // The tax stays exact here: 8.70 x 15 / 100 = 1.305, with no cent rounding yet.
    const ExactMoney tax = price.timesPercent(m("15"));
    EXPECT_EQ(tax, m("1.305"));
    EXPECT_EQ(tax.round(), m("1.31"));
    EXPECT_EQ(tax.round().text(), "1.31");
    // Both orders must agree for this line: adding the rounded tax gives 8.70 + 1.31 = 10.01, and
    // rounding the exact sum 10.005 gives 10.01 too.
    EXPECT_EQ((price + tax.round()).text(), "10.01");
    EXPECT_EQ((price + tax).round(), m("10.01"));
    // The same price arriving as a double, as a REAL column gives it, must lead to the same total.
    const Money fromSqlite = *Money::fromDouble(8.7);
    EXPECT_EQ((fromSqlite + fromSqlite.timesRate(m("0.15"))).round().text(), "10.01");
}

// A product by a discount and then by a tax keeps every digit until it is rounded, once.
TEST(MoneyTest, ProductsStayExactUntilTheyAreRounded) {
    const Money gross = m("894.13") * 35;
    // 894.13 x 35 is 31294.55, and 44.22 % of it is 13838.45001, which leaves 17456.09999.
    const ExactMoney net = gross - gross.timesPercent(m("44.22"));
    EXPECT_EQ(net.describe(), "17456.09999");
    const ExactMoney tax = net.timesPercent(m("5"));
    EXPECT_EQ(tax.describe(), "872.8049995");
    // 5 % of the net is 872.8049995, just under the tie at 872.805, so one rounding goes down to
    // 872.80. A step through micro-units on the way would lift it onto the tie.
    EXPECT_EQ(tax.round(), m("872.80"));  // rounded to the micro-unit first it was 872.805, then 872.81
    EXPECT_EQ(tax.roundedTo(6), m("872.805"));
    EXPECT_EQ(tax.text(), "872.80");
    EXPECT_EQ((-tax).round(), m("-872.80"));
    EXPECT_EQ((net + tax).round(), m("18328.90"));
    EXPECT_LT(tax, ExactMoney(m("872.805")));
    EXPECT_EQ(ExactMoney(m("1.5")), m("1.5"));
    // One micro times a millionth of a percent is 0.000001 x 0.00000001, fourteen decimals that an
    // ExactMoney still holds.
    EXPECT_EQ(m("0.000001").timesPercent(m("0.000001")).describe(), "0.00000000000001");

    // Beyond Money's range a figure cannot be rounded into Money.
    const Money large = Money::fromUnits(9'000'000'000'000);
    // The product, 1.8e13 units or 1.8e19 micros, can be held as an ExactMoney; it is the step
    // back into Money that throws.
    EXPECT_THROW((void)large.timesPercent(m("200")).round(), std::overflow_error);
    EXPECT_EQ(large.timesPercent(m("100")).round(), large);
    const Money largest = Money::fromMicros(std::numeric_limits<qint64>::max());
    // Here the product itself is too large, so timesPercent throws before there is anything to
    // round.
    EXPECT_THROW((void)largest.timesPercent(largest), std::overflow_error);
}

TEST(MoneyTest, RoundsToTheCentTiesAwayFromZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.305", "1.31"},   {"1.304999", "1.30"}, {"-2.675", "-2.68"}, {"-0.005", "-0.01"},
        {"-0.004999", "0"}, {"9.995", "10"},      {"12", "12"},        {"0.125", "0.13"},
    };
    // The expected text goes through m() as well, so amounts are compared and not their spelling:
    // "0" stands for a rounded -0.004999.
    for (const auto& [amount, rounded] : cases) EXPECT_EQ(m(amount).round(), m(rounded)) << amount;
    EXPECT_EQ(m("2.5").roundedTo(0), m("3"));
    EXPECT_EQ(m("-2.5").roundedTo(0), m("-3"));
    EXPECT_EQ(m("1.0005").roundedTo(3), m("1.001"));
    // Parsing has already rounded the seventh decimal, a 5, up to 1.234568, and asking for nine
    // decimals leaves that as it is.
    EXPECT_EQ(m("1.2345675").roundedTo(9), m("1.234568"));  // six decimals at most
}

TEST(MoneyTest, TextHasTheDecimalsAskedForAndGroupsThousands) {
    struct Case {
        const char* amount;
        int decimals;
        const char* text;
        const char* grouped;
    };
    // Rounding comes before grouping: 999.995 becomes 1000.00 and so gains a comma, while 999.994
    // does not. The sign is not counted as a digit, so -100000 gives "-100,000" with no comma
    // behind the minus.
    const Case cases[] = {
        {"1234.5", 2, "1234.50", "1,234.50"},
        {"-1234567", 2, "-1234567.00", "-1,234,567.00"},
        {"999.994", 2, "999.99", "999.99"},
        {"999.995", 2, "1000.00", "1,000.00"},
        {"0.5", 2, "0.50", "0.50"},
        {"-0.001", 2, "0.00", "0.00"},  // never "-0.00"
        {"12.5", 0, "13", "13"},
        {"1000", 0, "1000", "1,000"},
        {"-100000", 0, "-100000", "-100,000"},
        {"1.305", 6, "1.305000", "1.305000"},
        {"1.305", 3, "1.305", "1.305"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m(c.amount).text(c.decimals), c.text) << c.amount;
        EXPECT_EQ(m(c.amount).groupedText(c.decimals), c.grouped) << c.amount;
    }
    // The lowest qint64 has no positive counterpart, so its text cannot be made by negating the
    // value in 64 bits.
    EXPECT_EQ(Money::fromMicros(std::numeric_limits<qint64>::min()).text(6), "-9223372036854.775808");
}

TEST(MoneyTest, JsonIsTheShortestNumberOfTheExactAmountAndReadsBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"8.70", "8.7"}, {"1.305", "1.305"}, {"10", "10"}, {"-0.000001", "-1e-06"}, {"0", "0"}, {"123456.78", "123456.78"},
    };
    for (const auto& [amount, json] : cases) {
        // A document needs a list or object at the top, so the number travels inside a list and
        // the expected text adds the brackets.
        const QByteArray written = QJsonDocument(QJsonArray{m(amount).toJson()}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(written, QByteArray("[") + json + "]") << amount;
        // Reading the written number back must give the same micros, also for the exponent form
        // -1e-06.
        EXPECT_EQ(Money::fromJson(QJsonDocument::fromJson(written).array().at(0)), m(amount)) << amount;
    }
    EXPECT_EQ(m("8.7").toDouble(), 8.7);
    EXPECT_EQ(m("1.305").toDouble(), 1.305);
}

TEST(MoneyTest, DoubleHelperRoundsOnceOnTheDecimalText) {
    // One rounding at the asked place: 1.0049995 is below the tie, though its micro value is not.
    EXPECT_EQ(money::round(1.0049995, 2), 1.0);
    EXPECT_EQ(money::text(1.0049995), "1.00");
    EXPECT_EQ(money::text(8.7 * 0.15), "1.31");
    // -1234.5 is a tie at zero decimals and goes away from zero, to -1235.
    EXPECT_EQ(money::text(-1234.5, 0), "-1235");
    EXPECT_EQ(money::round(1.23456789, 7), 1.23456789);  // beyond six decimals: unchanged
    EXPECT_EQ(money::round(1e20), 1e20);                 // beyond Money's range: unchanged
    // An infinite amount has no decimals to write and comes out as the word.
    EXPECT_EQ(money::text(std::numeric_limits<double>::infinity()), "inf");
}

}  // namespace
