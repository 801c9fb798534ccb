/*
 * Two holder widgets that paint a background from the theme and let a layout place the child on
 * top. Their layout margins and painting must agree: the 6 px margin leaves room for the shadows,
 * and the 5 px top margin keeps the child below the coloured band. Colours are looked up during
 * painting, so a repaint picks up the current scheme.
 */
#include "ui_kit/widgets/cards/neumorphic_container.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/app_radius.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/holder_layout.h"

NeumorphicContainer::NeumorphicContainer(QWidget* child, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("neumorphicContainer"));
    holderLayout(this, child, AppSpacing::all(6));
}

void NeumorphicContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ctx::isDark(this);
    const ColorScheme& s = ctx::colorScheme(this);
    const QRectF body = QRectF(rect()).adjusted(6, 6, -6, -6);
    const double r = std::min(35.0, body.height() / 2);
    if (!dark) {
        const QColor grey(0x9E, 0x9E, 0x9E);
        p.setPen(Qt::NoPen);
        // Offsets run 3, 2, 1, so the translucent copies overlap and the shadow is densest next to
        // the body. The largest offset stays within the 6 px inset, and the body drawn afterwards
        // hides the middle.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(withAlpha(grey, 0.5 / 4));
            p.drawRoundedRect(body.translated(i, i), r, r);
            p.setBrush(withAlpha(Qt::white, 0.9 / 3));
            p.drawRoundedRect(body.translated(-i, -i), r, r);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? s.surface : s.onPrimary);
    p.drawRoundedRect(body, r, r);
}

DecorationContainer::DecorationContainer(QWidget* child, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("decorationContainer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    holderLayout(this, child, QMarginsF(0, 5, 0, 0));
}

void DecorationContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const QRectF r(rect());
    QLinearGradient gradient(r.topRight(), r.topLeft());
    gradient.setColorAt(0, withAlpha(s.primary, 0.99));
    const QColor end = s.onPrimaryFixedVariant.isValid() ? s.onPrimaryFixedVariant : s.onPrimary;
    gradient.setColorAt(1, withAlpha(end, 0.9));
    const QPainterPath band = AppRadius::shape(r, AppRadius::top(28));
    p.fillPath(band, withAlpha(s.primary, 0.9));
    p.fillPath(band, gradient);
    // Painted last, 5 px lower, so just the top strip of the band stays visible.
    p.fillPath(AppRadius::shape(r.adjusted(0, 5, 0, 0), AppRadius::top(28)), s.surface);
}
