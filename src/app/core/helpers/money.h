#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

class ExactMoney;

// An exact amount of money: a whole number of micro-units (10^-6 of the currency unit).
// Sums, differences and products by a quantity are exact; a product by a rate or a percentage
// is an ExactMoney, kept whole until it is rounded. Amounts enter from text, JSON or a SQLite
// REAL and leave as text or JSON; each figure is rounded to 0.01 once, with round().
// Arithmetic beyond about ±9.2 trillion units throws std::overflow_error; the readers refuse
// such amounts instead.
class Money {
public:
    static constexpr qint64 kMicrosPerUnit = 1'000'000;
    static constexpr int kMaxDecimals = 6;

    constexpr Money() = default;
    static constexpr Money fromMicros(qint64 micros) { return Money(micros); }
    static Money fromUnits(qint64 units);

    // A decimal text: optional sign, digits with an optional point and fraction, an optional
    // exponent ("12", "12.", "12.5", ".5", "-3.005", "1e3"); surrounding spaces are ignored.
    // More than six decimals round ties away from zero. None for anything else or out of range.
    static std::optional<Money> parse(QStringView text);
    // A JSON number or numeric text; none for null, missing, other types or unreadable text.
    static std::optional<Money> fromJson(const QJsonValue& value);
    // A binary double (a SQLite REAL), read through its shortest decimal text, so 8.7 is exactly
    // 8.700000; none for NaN, infinities and out-of-range values.
    static std::optional<Money> fromDouble(double value);

    qint64 micros() const { return micros_; }
    // The nearest double, for the SQLite edge and for charts; never for sums or comparisons.
    double toDouble() const;
    // The exact amount (not rounded) as the shortest JSON number: 1.305 stays 1.305, 10 is 10.
    QJsonValue toJson() const;

    // Rounded to 0.01, ties away from zero (1.305 gives 1.31, -2.675 gives -2.68).
    Money round() const { return roundedTo(2); }
    // Rounded to 0 to 6 decimals, ties away from zero.
    Money roundedTo(int decimals) const;

    // Rounded to `decimals` (0 to 6), with exactly that many digits after the point: "12.50".
    // Never "-0.00".
    QString text(int decimals = 2) const;
    // As text(), with thousands separated by commas: "1,234.50".
    QString groupedText(int decimals = 2) const;
    QString describe() const { return text(kMaxDecimals); }

    // Multiplied by a rate given as a fraction (0.15 for 15 %), exactly.
    ExactMoney timesRate(Money rate) const;
    // Multiplied by a rate given in percent (15 for 15 %), exactly.
    ExactMoney timesPercent(Money percent) const;

    bool isZero() const { return micros_ == 0; }
    bool isNegative() const { return micros_ < 0; }

    // This less `other`; none when the difference lies beyond Money's range.
    std::optional<Money> minus(Money other) const;

    Money operator-() const;
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    Money& operator*=(qint64 quantity);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, qint64 quantity) { return a *= quantity; }
    friend Money operator*(qint64 quantity, Money a) { return a *= quantity; }
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    constexpr explicit Money(qint64 micros) : micros_(micros) {}
    qint64 micros_ = 0;
};

// A figure on its way to being rounded: a sum or difference of Money amounts and of their products
// by rates and percentages, held to 10^-22 of the unit, so an amount taken by a discount and then
// by a tax loses no digit. It becomes Money once, by rounding (to the cent with round(), ties away
// from zero), so a figure is never rounded twice. A product of products beyond that precision is
// rounded at its 22nd decimal. Beyond Money's range, rounding throws std::overflow_error.
class ExactMoney {
public:
    constexpr ExactMoney() = default;
    ExactMoney(Money amount);  // every Money is exact

    ExactMoney timesRate(Money rate) const;
    ExactMoney timesPercent(Money percent) const;

    // Rounded to 0.01, ties away from zero: the figure.
    Money round() const { return roundedTo(2); }
    // Rounded to 0 to 6 decimals, ties away from zero.
    Money roundedTo(int decimals) const;
    // The rounded figure with exactly `decimals` digits after the point ("12.50").
    QString text(int decimals = 2) const;
    QString describe() const;

    bool isZero() const { return value_ == 0; }
    bool isNegative() const { return value_ < 0; }

    ExactMoney operator-() const;
    ExactMoney& operator+=(ExactMoney other);
    ExactMoney& operator-=(ExactMoney other);
    friend ExactMoney operator+(ExactMoney a, ExactMoney b) { return a += b; }
    friend ExactMoney operator-(ExactMoney a, ExactMoney b) { return a -= b; }
    friend bool operator==(ExactMoney a, ExactMoney b) { return a.value_ == b.value_; }
    friend std::strong_ordering operator<=>(ExactMoney a, ExactMoney b) {
        return a.value_ < b.value_ ? std::strong_ordering::less
                                   : (a.value_ > b.value_ ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    __extension__ using Wide = __int128;
    static ExactMoney times(Wide value, qint64 factor, qint64 divisor);
    Wide value_ = 0;  // in 10^-22 units
};

// Money rounding and display for amounts still held as double, in one place: to a number of
// decimals, ties away from zero, as the amount is written in decimal (1.005 rounds to 1.01,
// -2.5 to -3 with no decimals). Both go through Money, so more than six decimals, NaN,
// infinities and amounts beyond Money's range come back unchanged.
namespace money {

double round(double amount, int decimals = 2);
// The rounded amount with exactly `decimals` digits after the point ("12.50"); never "-0.00".
QString text(double amount, int decimals = 2);

}  // namespace money
