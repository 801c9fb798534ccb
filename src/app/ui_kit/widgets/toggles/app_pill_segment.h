#pragma once

#include <QString>
#include <QVariant>

// One segment of a pill toggle: its value and what it shows, a short text or a kit glyph.
struct AppPillSegment {
    QVariant value;
    QString text;
    QString icon;
};
