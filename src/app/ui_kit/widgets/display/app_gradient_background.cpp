/*
 * Fills the widget with a vertical gradient and lays an optional child over it without margins.
 * The gradient is rebuilt at each paint, so it follows the current height and theme. Explicit
 * colours win over the kind, in the page form too.
 */
#include "ui_kit/widgets/display/app_gradient_background.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/layout/brand_gradients.h"
#include "ui_kit/widgets/context_extension.h"

AppGradientBackground::AppGradientBackground(QWidget* child, Kind kind, QList<QColor> colors, QWidget* parent)
    : QWidget(parent), kind_(kind), colors_(std::move(colors)) {
    setObjectName(QStringLiteral("appGradientBackground"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
}

QLinearGradient AppGradientBackground::gradient() const {
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    if (!colors_.isEmpty()) {
        // Three colours land at 0, 0.5 and 1. A single colour is put at 0, which avoids dividing
        // by zero.
        for (int i = 0; i < colors_.size(); ++i)
            g.setColorAt(colors_.size() == 1 ? 0 : double(i) / (colors_.size() - 1), colors_[i]);
        return g;
    }
    if (kind_ == Kind::page) {
        const ColorScheme& s = ctx::colorScheme(this);
        g.setColorAt(0, mixColor(s.primary, s.surface, 0.8));
        // Below the last stop its colour continues: at a height of 1000 the page background starts
        // at 140.
        g.setColorAt(0.14, ctx::pageBackground(this));
        return g;
    }
    if (ctx::isDark(this)) {
        // A gradient without stops paints black to white in Qt, so the clear form sets them too.
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(0.8, Qt::transparent);
        return g;
    }
    const QList<QColor>& light = StaticVantoTheme::gredLight();
    g.setColorAt(0, light.value(0));
    g.setColorAt(0.3, light.value(1));
    return g;
}

void AppGradientBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), gradient());
}
