/*
 * Paints a straight line as a widget that is fixed across the line and stretches along it. The
 * constructor turns the options into a fixed extent and a size policy, and paintEvent fills the
 * part between the indents with lineColor, looked up again at each paint.
 */
#include "ui_kit/widgets/cards/app_divider.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

AppDivider::AppDivider(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appDivider"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Widget sizes are whole pixels, so the thickness is rounded up and kept at 1 or more: 0.6
    // gives 1, 1.5 gives 2.
    const int extent = std::max(1, int(std::ceil(options_.thickness)));
    if (options_.vertical) {
        setFixedWidth(extent);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(extent);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

AppDivider* AppDivider::hairline(bool vertical) {
    Options options;
    options.thickness = 0.6;
    options.vertical = vertical;
    options.opacity = 0.12;
    return new AppDivider(options);
}

AppDivider* AppDivider::standard(bool vertical) {
    Options options;
    options.vertical = vertical;
    return new AppDivider(options);
}

QColor AppDivider::lineColor() const {
    if (options_.color) return options_.color(this);
    const ColorScheme& s = ctx::colorScheme(this);
    // The opacity counts only below a thickness of 1, so hairline() gets outline at 0.12 while
    // standard() gets outlineVariant as it is.
    return options_.thickness >= 1 ? s.outlineVariant : withAlpha(s.outline, options_.opacity);
}

QSize AppDivider::sizeHint() const {
    const int extent = std::max(1, int(std::ceil(options_.thickness)));
    return options_.vertical ? QSize(extent, 16) : QSize(16, extent);
}

void AppDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right-to-left swaps the indents of a horizontal line only: with indent 20, endIndent 0 and
    // width 100 it covers 20 to 100, or 0 to 80 when mirrored.
    const double before = rtl && !options_.vertical ? options_.endIndent : options_.indent;
    const double after = rtl && !options_.vertical ? options_.indent : options_.endIndent;
    const double t = options_.thickness;
    if (options_.vertical) p.fillRect(QRectF(0, before, t, height() - before - after), lineColor());
    else p.fillRect(QRectF(before, 0, width() - before - after, t), lineColor());
}
