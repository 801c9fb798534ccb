#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

class QWidget;

// A stable hash of a text (FNV-1a over its UTF-8), the same on every run and platform.
quint32 stableHash(const QString& text);
// A colour chosen by a text: hue from a generator seeded with the text's stable hash,
// saturation 0.5, lightness 0.3 in a dark theme and 0.8 in a light one; opaque.
QColor seededLightColor(const QString& text, bool dark);
QColor getRandomLightColor(const QWidget* widget, const QString& text);
