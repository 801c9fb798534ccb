/*
 * Turns a text into a repeatable colour: its hash seeds a generator whose first draw is the hue,
 * and the theme changes only the lightness.
 */
#include "ui_kit/widgets/random_light_color.h"

#include <random>

#include "ui_kit/widgets/context_extension.h"

quint32 stableHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast keeps bytes from 0x80 up from sign-extending into the upper bits.
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return hash;
}

QColor seededLightColor(const QString& text, bool dark) {
    std::mt19937 generator(stableHash(text));
    const double first = std::generate_canonical<double, 32>(generator);
    return QColor::fromHslF(static_cast<float>(first), 0.5f, dark ? 0.3f : 0.8f, 1.0f);
}

QColor getRandomLightColor(const QWidget* widget, const QString& text) {
    return seededLightColor(text, ctx::isDark(widget));
}
