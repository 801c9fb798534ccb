/*
 * Builds the key rows of the sale, payment and scanner keypads. Small helpers make one key each,
 * filling its fields by position, and the three public functions arrange them row by row as shown.
 */
#include "features/point_of_sale/domain/entities/keypad_key.h"

namespace {
KeypadKey digit(char d) { return {KeypadKeyType::number, QString(QLatin1Char(d)), {}, {}, {}}; }
KeypadKey dot() { return {KeypadKeyType::dot, QStringLiteral("."), {}, {}, {}}; }
KeypadKey del() { return {KeypadKeyType::backspace, QStringLiteral("Del"), QStringLiteral("backspace"), {}, {}}; }
KeypadKey sign() { return {KeypadKeyType::toggleSign, QStringLiteral("+/-"), {}, {}, {}}; }
KeypadKey field(QString label, KeypadMode mode) { return {KeypadKeyType::selectField, std::move(label), {}, mode, {}}; }
// Label and value come from the same number: quick(30) reads "+30" and carries 30 whole units.
KeypadKey quick(int amount) {
    return {KeypadKeyType::quickAdd, QStringLiteral("+%1").arg(amount), {}, {}, Money::fromUnits(amount)};
}
}  // namespace

// The language changes only the labels of the three field keys; their type and mode stay the same,
// so code should tell keys apart by those.
KeypadKey::Rows KeypadKey::posKeypad(bool arabic) {
    const auto tr = [arabic](const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); };
    return {{digit('1'), digit('2'), digit('3'), field(tr("Quantity", "الكمية"), KeypadMode::qty)},
            {digit('4'), digit('5'), digit('6'), field(tr("%", "٪"), KeypadMode::discount)},
            {digit('7'), digit('8'), digit('9'), field(tr("Price", "السعر"), KeypadMode::price)},
            {sign(), digit('0'), dot(), del()}};
}

KeypadKey::Rows KeypadKey::paymentKeypad() {
    return {{digit('1'), digit('2'), digit('3'), quick(30)},
            {digit('4'), digit('5'), digit('6'), quick(50)},
            {digit('7'), digit('8'), digit('9'), quick(100)},
            {sign(), digit('0'), dot(), del()}};
}

// Three columns, with no sign key and no fourth column.
KeypadKey::Rows KeypadKey::scannerKeypad() {
    return {{digit('1'), digit('2'), digit('3')},
            {digit('4'), digit('5'), digit('6')},
            {digit('7'), digit('8'), digit('9')},
            {dot(), digit('0'), del()}};
}
