/*
 * Reads typed codes whose digits may come from Arabic keyboards, mapping them to ASCII before
 * parsing.
 */
#include "features/orders_delivery/view/widgets/shared/code_text.h"

namespace delivery {

QString asciiDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Each digit keeps its distance from its script's zero: U+0663 becomes '3'.
        if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
    }
    return out;
}

std::optional<qint64> subOrderNumberOf(const QString& typed) {
    const QString digits = asciiDigits(typed.trimmed());
    // Any 18-digit number fits a qint64, whose maximum has 19 digits.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    // Refuses signs and inner spaces, which toLongLong() might accept.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace delivery
