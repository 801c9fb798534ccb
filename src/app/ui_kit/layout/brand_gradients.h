#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QRectF>

// The fixed brand colours of the kit.
struct StaticVantoTheme {
    // Brand blue to deep navy: the sign-in banner.
    static const QList<QColor>& gredDef();
    // Brand blue mixed 87 % towards white, then white: the light sign-in and setup wash.
    static const QList<QColor>& gredLight();
    // The dark page background: every dark screen is drawn over it.
    static const QList<QColor>& gredScaffoldDark();

    // A top-to-bottom gradient of two colours over a rectangle.
    static QLinearGradient vertical(const QList<QColor>& colors, const QRectF& rect);
};

// a mixed t of the way towards b.
QColor mixColor(const QColor& a, const QColor& b, double t);
