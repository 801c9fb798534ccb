/*
 * Cleans, checks and formats phone text for the point of sale. Validation returns only a verdict:
 * it matches a cleaned copy, so the caller still holds the text as typed.
 */
#include "features/point_of_sale/application/phone_key.h"

#include <QRegularExpression>
#include <phonenumbers/phonenumberutil.h>

QString formatPosPhoneForDisplay(const std::optional<QString>& phone) {
    if (!phone || phone->trimmed().isEmpty()) return QStringLiteral("-");
    const QString key = normalizePhoneKey(*phone);
    // Key 512345678 is shown as 966512345678.
    if (key.size() == 9 && key.startsWith(u'5')) return QStringLiteral("966") + key;
    return phone->trimmed();
}

QString normalizePosPhoneInput(const QString& phone) {
    QString out;
    out.reserve(phone.size());
    for (const QChar c : phone) {
        if (c.isSpace() || c == u'-') continue;
        const int digit = c.digitValue();
        // Arabic-Indic ٥ becomes 5. The category test keeps signs such as ², which have a digit
        // value but are no decimal digits, so they fail the pattern.
        out += (c.category() == QChar::Number_DecimalDigit && digit >= 0) ? QChar(u'0' + digit) : c;
    }
    return out.trimmed();
}

std::optional<Failure> validatePosPhone(const QString& phone) {
    if (phone.trimmed().isEmpty()) return Failure::of(QStringLiteral("Required"), QStringLiteral("مطلوب"));
    static const QRegularExpression pattern(QStringLiteral("^(05\\d{8}|5\\d{8}|\\+9665\\d{8}|9665\\d{8})$"));
    if (pattern.match(normalizePosPhoneInput(phone)).hasMatch()) return std::nullopt;
    return Failure::of(QStringLiteral("Please enter a valid phone number."),
                       QStringLiteral("الرجاء إدخال رقم هاتف صالح"));
}
