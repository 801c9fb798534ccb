/*
 * Small helpers that turn text into colours, initials, a shortened text or a yes-or-no answer. The
 * seeded colours form a chain: the text is hashed, the hash seeds a generator, and its first
 * number becomes the hue, so equal texts get equal colours.
 */
#include "ui_kit/widgets/value_helpers.h"

#include <QRegularExpression>
#include <random>

#include "ui_kit/widgets/context_extension.h"

namespace {
QColor fromArgbNumber(quint32 v) { return QColor::fromRgba(v); }
}  // namespace

QColor HexColor::fromHex(const QString& text) {
    QString hex = text;
    // Six digits, or seven characters counting the "#", get full opacity in front. "#2A82D5"
    // becomes "ff#2A82D5", and the "#" is then removed wherever it stands.
    if (hex.size() == 6 || hex.size() == 7) hex.prepend(QStringLiteral("ff"));
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    // Text that does not parse gives an invalid colour, which callers can test with isValid().
    return ok ? fromArgbNumber(value) : QColor();
}

// Stricter than fromHex(): after trimming and removing one "#", exactly 6 or 8 characters must
// remain.
std::optional<QColor> HexColor::tryFromHex(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString hex = text->trimmed();
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    if (hex.size() == 6) hex.prepend(QStringLiteral("ff"));
    if (hex.size() != 8) return std::nullopt;
    // With the digits checked here, the conversion below needs no success flag.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]{8}$"));
    if (!hexDigits.match(hex).hasMatch()) return std::nullopt;
    return fromArgbNumber(hex.toUInt(nullptr, 16));
}

QString StringUtils::getNameInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList parts = trimmed.split(spaces, Qt::SkipEmptyParts);
    QString initials;
    // Takes the first character of at most two words: "one two three" gives "OT", and a single
    // word gives one letter.
    for (int i = 0; i < parts.size() && i < 2; ++i) initials += parts[i].left(1);
    return initials.toUpper();
}

bool isValidEmail(const QString& text) {
    // Local part, "@", a word of letters and digits, a full stop and letters; more may follow.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern.match(text).hasMatch();
}

QString limitText(const QString& text, int count) { return text.size() > count ? text.left(count) : text; }

// Unlike qHash(), whose seed may differ between runs, this depends on the UTF-8 bytes alone. The
// unsigned product wraps at 32 bits, which is part of the result.
quint32 stableHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return hash;
}

QColor seededLightColor(const QString& text, bool dark) {
    std::mt19937 generator(stableHash(text));
    const double first = std::generate_canonical<double, 32>(generator);
    // Only the hue varies with the text; the lightness is 0.3 for dark and 0.8 for light.
    return QColor::fromHslF(static_cast<float>(first), 0.5f, dark ? 0.3f : 0.8f, 1.0f);
}

QColor getRandomLightColor(const QWidget* widget, const QString& text) {
    return seededLightColor(text, ctx::isDark(widget));
}
