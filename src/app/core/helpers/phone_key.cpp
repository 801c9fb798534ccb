/*
 * Reduces a phone text to its decimal digits, then strips leading prefixes in sequence.
 */
#include "core/helpers/phone_key.h"

namespace {
bool dropPrefix(QString& text, QLatin1StringView prefix) {
    if (!text.startsWith(prefix)) return false;
    text.remove(0, prefix.size());
    return true;
}
}  // namespace

QString normalizePhoneKey(const QString& phone) {
    QString key;
    key.reserve(phone.size());
    for (const QChar ch : phone)
        if (ch.category() == QChar::Number_DecimalDigit) key.append(QChar(u'0' + ch.digitValue()));
    // Each step works on what the last one left: 00966050123 becomes 966050123, then 050123, then
    // 50123.
    dropPrefix(key, QLatin1StringView("00"));
    dropPrefix(key, QLatin1StringView("966"));
    dropPrefix(key, QLatin1StringView("0"));
    return key;
}
