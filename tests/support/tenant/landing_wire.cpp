/*
 * Turns raw query text, JSON values and images into the forms the tenant modules use; the
 * functions share no state, and valueOf reads through valuesOf.
 */
#include "support/tenant/landing_wire.h"

#include <QBuffer>
#include <QUrlQuery>

namespace landing_wire {

QueryItems formQuery(const QString& raw) {
    QString text = raw;
    // Plus signs go before the percent-decoding, so "a%2Bb+c" becomes "a+b c" and the encoded plus
    // survives.
    text.replace(u'+', u' ');
    return QUrlQuery(text).queryItems(QUrl::FullyDecoded);
}

QStringList valuesOf(const QueryItems& items, const QString& key) {
    QStringList values;
    for (const auto& [name, value] : items)
        if (name == key) values << value;
    return values;
}

QString valueOf(const QueryItems& items, const QString& key) {
    const QStringList values = valuesOf(items, key);
    return values.isEmpty() ? QString() : values.last();
}

std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A fraction does not survive the round trip: 2.5 casts to 2, and 2.0 differs from 2.5.
        if (number != static_cast<double>(static_cast<qint64>(number))) return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (!value.isString()) return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace landing_wire
