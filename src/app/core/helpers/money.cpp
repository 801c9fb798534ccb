/*
 * Holds amounts as 64-bit counts of micro-units and unrounded figures as 128-bit counts of 10^-22
 * units, so no arithmetic here runs on doubles. Text goes straight to parseMicros, and a double
 * goes there through its shortest decimal text; input that cannot be read gives none. Money's
 * operators compute in 128 bits and narrow through checked(), which throws when out of range.
 * Products by a rate or percentage stay in ExactMoney until roundedTo() brings them back to Money.
 */
#include "core/helpers/money.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

__extension__ using Wide = __int128;

// Indexed by the decimals dropped from six, an entry is the rounding step in micro-units: two
// decimals give index 4, a step of 10'000.
constexpr qint64 kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

[[noreturn]] void overflow() { throw std::overflow_error("Money out of range"); }

// The lower bound is -kMax, not the type's minimum, so a value that passes can also be negated
// within qint64.
qint64 checked(Wide value) {
    if (value > kMax || value < -Wide(kMax)) overflow();
    return static_cast<qint64>(value);
}

int clampDecimals(int decimals) { return std::clamp(decimals, 0, Money::kMaxDecimals); }

// A decimal text read as micro-units, rounded once at `decimals` places, ties away from zero.
std::optional<qint64> parseMicros(QStringView text, int decimals) {
    text = text.trimmed();
    qsizetype i = 0;
    // Past the end this yields a null character, which matches no sign, digit or exponent letter,
    // so the lookaheads need no bounds check.
    const auto at = [&](qsizetype k) { return k < text.size() ? text.at(k) : QChar(); };
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') negative = text.at(i++) == u'-';

    QString digits;  // integer and fraction digits, without leading zeros
    // It goes negative for small fractions: ".05" leaves digits "5" and point -1.
    qsizetype point = 0;  // how many of `digits` lie before the decimal point
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit() also accepts other scripts' digits, whose codes would give wrong values once
        // u'0' is subtracted.
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (digits.isEmpty() && c == u'0') {
                if (inFraction) --point;  // a leading zero after the point shifts the rest right
                continue;
            }
            digits.append(c);
            if (!inFraction) ++point;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;

    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == u'+' || at(i) == u'-') negativeExponent = text.at(i++) == u'-';
        if (!at(i).isDigit()) return std::nullopt;
        qint64 exponent = 0;
        // The cap keeps a long exponent from overflowing; "1e-999999999999" still ends as zero.
        for (; at(i).isDigit() && at(i).unicode() < 128; ++i)
            exponent = std::min<qint64>(exponent * 10 + (at(i).unicode() - u'0'), 100'000);
        point += negativeExponent ? -exponent : exponent;
    }
    // Leftover characters refuse the whole text, as in "12abc" or "1.2.3".
    if (i != text.size()) return std::nullopt;
    if (digits.isEmpty()) return 0;

    // Digit k stands for digits[k] × 10^(point - 1 - k); keep those down to 10^-decimals.
    const qsizetype kept = point + decimals;
    // Past 19 integer digits the amount is out of range anyway, and stopping here limits the loop
    // below to 25 digits, which 128 bits hold.
    if (point > 19) return std::nullopt;
    Wide magnitude = 0;
    for (qsizetype k = 0; k < kept; ++k) magnitude = magnitude * 10 + (k < digits.size() ? digits.at(k).unicode() - u'0' : 0);
    // Only the first dropped digit decides. "1.005" at two decimals keeps 100, sees the 5 and
    // becomes 101, then 1'010'000 micro-units. A negative `kept` means the first digit lies too
    // far right to count, so the result is zero.
    if (kept >= 0 && kept < digits.size() && digits.at(kept) >= u'5') ++magnitude;
    magnitude *= kPowersOfTen[Money::kMaxDecimals - decimals];
    if (magnitude > kMax) return std::nullopt;
    return negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
}

QString shortestText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

Money Money::fromUnits(qint64 units) { return Money(checked(Wide(units) * kMicrosPerUnit)); }

std::optional<Money> Money::parse(QStringView text) {
    const std::optional<qint64> micros = parseMicros(text, kMaxDecimals);
    if (!micros) return std::nullopt;
    return Money(*micros);
}

std::optional<Money> Money::fromJson(const QJsonValue& value) {
    if (value.isDouble()) return fromDouble(value.toDouble());
    if (value.isString()) return parse(value.toString());
    return std::nullopt;
}

std::optional<Money> Money::fromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return parse(shortestText(value));
}

double Money::toDouble() const {
    constexpr qint64 exactInDouble = qint64(1) << 53;
    // Below 2^53 the count converts exactly and the division rounds once; above it, conversion and
    // division would each round.
    if (micros_ > -exactInDouble && micros_ < exactInDouble) return double(micros_) / kMicrosPerUnit;
    return text(kMaxDecimals).toDouble();  // correctly rounded where the micros alone are not exact
}

QJsonValue Money::toJson() const { return QJsonValue(toDouble()); }

Money Money::roundedTo(int decimals) const {
    const qint64 unit = kPowersOfTen[kMaxDecimals - clampDecimals(decimals)];
    if (unit == 1) return *this;
    qint64 quotient = micros_ / unit;
    const qint64 remainder = micros_ % unit;
    // Division truncates toward zero and the remainder takes the amount's sign, so the step
    // follows that sign: -2'675'000 by 10'000 gives -267 remainder -5'000, then -268.
    if ((remainder < 0 ? -remainder : remainder) * 2 >= unit) quotient += micros_ < 0 ? -1 : 1;
    // Rounding up close to the limit can pass it, so this throws, and text() with it.
    return Money(checked(Wide(quotient) * unit));
}

QString Money::text(int decimals) const {
    decimals = clampDecimals(decimals);
    // The sign is read after rounding, so -0.004 at two decimals prints "0.00".
    const qint64 rounded = roundedTo(decimals).micros_;
    const quint64 magnitude = rounded < 0 ? 0 - quint64(rounded) : quint64(rounded);
    QString out = QString::number(magnitude / kMicrosPerUnit);
    // Padding to six digits keeps the fraction's leading zeros: 50'000 becomes "050000" and is cut
    // to "05". Only zeros are cut, as the amount is already rounded.
    if (decimals > 0)
        out += u'.' + QString::number(magnitude % kMicrosPerUnit).rightJustified(kMaxDecimals, u'0').left(decimals);
    return rounded < 0 ? u'-' + out : out;
}

QString Money::groupedText(int decimals) const {
    QString out = text(decimals);
    const qsizetype start = out.startsWith(u'-') ? 1 : 0;
    qsizetype end = out.indexOf(u'.');
    if (end < 0) end = out.size();
    // Working from right to left keeps the remaining positions valid, and `start` prevents a comma
    // right after the minus sign.
    for (qsizetype at = end - 3; at > start; at -= 3) out.insert(at, u',');
    return out;
}

ExactMoney Money::timesRate(Money rate) const { return ExactMoney(*this).timesRate(rate); }

ExactMoney Money::timesPercent(Money percent) const { return ExactMoney(*this).timesPercent(percent); }

Money Money::operator-() const { return Money(checked(-Wide(micros_))); }

Money& Money::operator+=(Money other) {
    micros_ = checked(Wide(micros_) + other.micros_);
    return *this;
}

std::optional<Money> Money::minus(Money other) const {
    const Wide difference = Wide(micros_) - other.micros_;
    if (difference > kMax || difference < -Wide(kMax)) return std::nullopt;
    return Money(static_cast<qint64>(difference));
}

Money& Money::operator-=(Money other) {
    micros_ = checked(Wide(micros_) - other.micros_);
    return *this;
}

Money& Money::operator*=(qint64 quantity) {
    micros_ = checked(Wide(micros_) * quantity);
    return *this;
}

namespace {

// The 16 extra digits are used up by products: a rate divides by 10^6, a percentage by 10^8. Two
// percentages in a row on a Money therefore divide evenly, while a third may round.
constexpr Wide kExactPerMicro = Wide(10'000'000'000'000'000);  // 10^16: an ExactMoney counts 10^-22 units
constexpr Wide kExactMax = ~(Wide(1) << 127);

// The type's minimum is refused too, since it has no positive counterpart; negation and describe()
// rely on that.
Wide checkedExact(bool overflowed, Wide value) {
    if (overflowed || value == -kExactMax - 1) overflow();
    return value;
}

}  // namespace

ExactMoney::ExactMoney(Money amount) : value_(Wide(amount.micros()) * kExactPerMicro) {}

ExactMoney ExactMoney::times(Wide value, qint64 factor, qint64 divisor) {
    // value × factor / divisor without the product overflowing: the whole part of value / divisor
    // is multiplied as it is, the remainder's share rounded ties away from zero.
    const Wide whole = value / divisor;
    const Wide part = (value % divisor) * factor;  // |value % divisor| < divisor, which fits the product
    Wide scaled = 0;
    const bool overflowed = __builtin_mul_overflow(whole, Wide(factor), &scaled);
    Wide share = part / divisor;
    const Wide remainder = part % divisor;
    // The sign comes from `part` because `share` may be zero.
    if ((remainder < 0 ? -remainder : remainder) * 2 >= divisor) share += part < 0 ? -1 : 1;
    ExactMoney product;
    Wide sum = 0;
    const bool summed = __builtin_add_overflow(scaled, share, &sum);
    product.value_ = checkedExact(overflowed || summed, sum);
    return product;
}

ExactMoney ExactMoney::timesRate(Money rate) const { return times(value_, rate.micros(), Money::kMicrosPerUnit); }

// 100 units by 15 percent: 10^24 / 10^8 is 10^16, times 15'000'000 is 1.5 × 10^23, which is 15
// units.
ExactMoney ExactMoney::timesPercent(Money percent) const {
    return times(value_, percent.micros(), 100 * Money::kMicrosPerUnit);
}

Money ExactMoney::roundedTo(int decimals) const {
    const qint64 unit = kPowersOfTen[Money::kMaxDecimals - clampDecimals(decimals)];
    // Rounding goes straight from the full count: 1.0049999 gives 1.00, whereas passing through
    // micro-units first would make it 1.005 and then 1.01.
    const Wide divisor = kExactPerMicro * unit;
    Wide quotient = value_ / divisor;
    const Wide remainder = value_ % divisor;
    if ((remainder < 0 ? -remainder : remainder) * 2 >= divisor) quotient += value_ < 0 ? -1 : 1;
    return Money::fromMicros(checked(quotient * unit));
}

QString ExactMoney::text(int decimals) const { return roundedTo(decimals).text(decimals); }

QString ExactMoney::describe() const {
    // Every digit down to 10^-22, without trailing zeros.
    const bool negative = value_ < 0;
    Wide magnitude = negative ? -value_ : value_;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    // At least 23 digits leave one before the point: a tenth of a unit has 22 digits and needs the
    // added zero to read "0.1".
    digits = digits.rightJustified(23, u'0');
    QString out = digits.left(digits.size() - 22);
    QString fraction = digits.right(22);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    if (!fraction.isEmpty()) out += u'.' + fraction;
    return negative ? u'-' + out : out;
}

ExactMoney ExactMoney::operator-() const {
    ExactMoney negated;
    negated.value_ = checkedExact(false, -value_);
    return negated;
}

ExactMoney& ExactMoney::operator+=(ExactMoney other) {
    Wide sum = 0;
    const bool overflowed = __builtin_add_overflow(value_, other.value_, &sum);
    value_ = checkedExact(overflowed, sum);
    return *this;
}

ExactMoney& ExactMoney::operator-=(ExactMoney other) {
    Wide difference = 0;
    const bool overflowed = __builtin_sub_overflow(value_, other.value_, &difference);
    value_ = checkedExact(overflowed, difference);
    return *this;
}

namespace money {

namespace {
std::optional<Money> rounded(double amount, int decimals) {
    // Decimals outside 0 to 6 are refused here, not clamped, as parseMicros uses them to index the
    // powers table.
    if (!std::isfinite(amount) || decimals < 0 || decimals > Money::kMaxDecimals) return std::nullopt;
    // Rounding happens once, on the decimal digits at the requested place.
    const std::optional<qint64> micros = parseMicros(shortestText(amount), decimals);
    if (!micros) return std::nullopt;
    return Money::fromMicros(*micros);
}
}  // namespace

double round(double amount, int decimals) {
    const std::optional<Money> value = rounded(amount, decimals);
    return value ? value->toDouble() : amount;
}

QString text(double amount, int decimals) {
    const std::optional<Money> value = rounded(amount, decimals);
    return value ? value->text(decimals) : QString::number(amount, 'f', std::max(decimals, 0));
}

}  // namespace money
