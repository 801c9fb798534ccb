/*
 * Turns a glyph into a square push button that can carry a count pill. Whether onPressed_ holds a
 * function decides the enabled state, the cursor, the fading, the hover tint and the hit area, so
 * the action must be changed through setOnPressed(). The widget grows when a count is present, and
 * buttonRect() tells painting and hit testing where the square lies inside it.
 */
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
constexpr int kSide = 36;
}

AppToolbarIconButton::AppToolbarIconButton(const QString& icon, const QString& tooltip,
                                           std::function<void()> onPressed, Options options, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), options_(std::move(options)) {
    setObjectName(QStringLiteral("toolbarIconButton"));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Connected once and reads onPressed_ at each click, so a replaced action takes effect without
    // a new connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onPressed_) onPressed_();
    });
    // The parameter is moved only here, and this call also sets the first enabled state and
    // cursor.
    setOnPressed(std::move(onPressed));
}

void AppToolbarIconButton::setOnPressed(std::function<void()> onPressed) {
    // The member must be set first: the enabled state and the cursor below are taken from it.
    onPressed_ = std::move(onPressed);
    // Without an action the button is disabled, as it looks.
    setEnabled(bool(onPressed_));
    setCursor(onPressed_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void AppToolbarIconButton::setBadgeCount(std::optional<int> count) {
    options_.badgeCount = count;
    // A count that appears or goes changes the size hint between 36 x 36 and 40 x 38, so the
    // layout has to ask again.
    updateGeometry();
    update();
}

QColor AppToolbarIconButton::glyphColor() const {
    const QColor c = options_.color ? options_.color(this) : ctx::colorScheme(this).onSurfaceVariant;
    // Scales the colour's own alpha, so a translucent colour fades in proportion: 0.5 becomes
    // 0.175.
    return onPressed_ ? c : withAlpha(c, c.alphaF() * 0.35);
}

QFont AppToolbarIconButton::badgeFont() const {
    QFont f = ctx::textTheme(this)[TextRole::labelSmall].toFont();
    f.setWeight(fontWeightOf(800));
    return f;
}

QSize AppToolbarIconButton::badgeSize() const {
    // Tests whether a count is present, not its value, so a count of 0 still gets a pill.
    if (!options_.badgeCount) return {};
    const QFontMetricsF fm(badgeFont());
    // A font set in points reports a pixel size of -1, and then the metrics height is used. At 11
    // pixels the height is 13.2, rounded up to 14, plus 2, which is 16.
    const double h = std::ceil(badgeFont().pixelSize() > 0 ? badgeFont().pixelSize() * 1.2 : fm.height()) + 2;
    // Never narrower than high, so a short number gets a circle: at height 16 a text 5 wide would
    // give 15 and is raised to 16, while one 14 wide gives 24.
    const double w = std::max(h, std::ceil(fm.horizontalAdvance(QString::number(*options_.badgeCount))) + 10);
    return QSize(int(w), int(h));
}

// With a count the square moves down by 2 to leave room for the pill's overhang at the top.
QRect AppToolbarIconButton::buttonRect() const { return QRect(0, options_.badgeCount ? 2 : 0, kSide, kSide); }

QSize AppToolbarIconButton::sizeHint() const {
    // The pill reaches 2 above the button and 4 beyond its right edge; the widget holds it.
    return options_.badgeCount ? QSize(kSide + 4, kSide + 2) : QSize(kSide, kSide);
}

// QAbstractButton asks this before it treats a press as its own; the strips the pill adds above
// and beside the square do not count.
bool AppToolbarIconButton::hitButton(const QPoint& pos) const { return onPressed_ && buttonRect().contains(pos); }

void AppToolbarIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(buttonRect());
    const QColor c = glyphColor();
    if (onPressed_ && (hovered_ || isDown())) {
        p.setPen(Qt::NoPen);
        // The pressed tint is twice the hover tint and wins when both apply.
        p.setBrush(withAlpha(c, isDown() ? 0.14 : 0.07));
        p.drawRoundedRect(square, 8, 8);
    }
    const double g = options_.iconSize;
    KitIcons::paint(p, QRectF(square.center().x() - g / 2, square.center().y() - g / 2, g, g), KitIcons::forDirection(icon_, layoutDirection()), c);
    if (options_.badgeCount) {
        // Physical top right in both directions.
        const QSize b = badgeSize();
        // Anchored at the widget's right edge, so a longer number grows to the left. In a width of
        // 40 a pill 16 wide starts at 24 and passes the square's edge at 36 by 4.
        const QRectF pill(width() - b.width(), 0, b.width(), b.height());
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(s.primary);
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setFont(badgeFont());
        p.setPen(s.onPrimary);
        p.drawText(pill, Qt::AlignCenter, QString::number(*options_.badgeCount));
    }
}

void AppToolbarIconButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppToolbarIconButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
