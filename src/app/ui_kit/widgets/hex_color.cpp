/*
 * Turns hexadecimal text into a colour, reading eight digits as alpha, red, green, blue and
 * putting ff in front of six; unreadable text gives an invalid QColor from one parser and no value
 * from the stricter one.
 */
#include "ui_kit/widgets/hex_color.h"

#include <QRegularExpression>

QColor HexColor::fromHex(const QString& text) {
    QString hex = text;
    // Seven characters stand for six digits with a "#": "#112233" becomes "ff#112233", then
    // "ff112233".
    if (hex.size() == 6 || hex.size() == 7) hex.prepend(QStringLiteral("ff"));
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgba(value) : QColor();
}

std::optional<QColor> HexColor::tryFromHex(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString hex = text->trimmed();
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    if (hex.size() == 6) hex.prepend(QStringLiteral("ff"));
    if (hex.size() != 8) return std::nullopt;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]{8}$"));
    if (!hexDigits.match(hex).hasMatch()) return std::nullopt;
    return QColor::fromRgba(hex.toUInt(nullptr, 16));
}
