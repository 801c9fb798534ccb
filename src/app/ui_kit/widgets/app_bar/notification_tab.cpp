/*
 * Paints the bell button and its count badge, and forwards clicks to the chrome hooks. The widget
 * is larger than the button by an overhang on the top and end sides, and the button and badge
 * rectangles are both worked out from that in the current layout direction. Sizes also depend on
 * whether the window is wide, so they are recomputed when needed. The count text is fixed at
 * construction; a new count needs a new tab.
 */
#include "ui_kit/widgets/app_bar/notification_tab.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
constexpr int kOverhang = 4;  // room for the badge beyond the top and end edges
}

NotificationTab::NotificationTab(const QString& countText, bool showBadge, QWidget* parent)
    : QAbstractButton(parent), countText_(countText), showBadge_(showBadge) {
    setObjectName(QStringLiteral("notification-") + countText);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QString());
    connect(this, &QAbstractButton::clicked, this, [this] {
        chrome::call(this, &ChromeHooks::showNotificationList, this);
        chrome::call(this, &ChromeHooks::getInboxNotifications);
    });
}

bool NotificationTab::isCompact() const { return !ctx::isWide(this); }

// Longer counts get less padding so the badge doesn't grow too large: "91" gives 2, while "90"
// gives 4. Text that isn't a number counts as 0 and also gives 4.
double NotificationTab::badgePaddingFor(const QString& countText) {
    bool ok = false;
    const int n = countText.trimmed().toInt(&ok);
    return (ok ? n : 0) > 90 ? 2 : 4;
}

double NotificationTab::badgePadding() const { return badgePaddingFor(countText_); }

QSize NotificationTab::sizeHint() const { return QSize(side() + kOverhang, side() + kOverhang); }

QRect NotificationTab::buttonRect() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The button sits 4 down, and 4 in from the left when running right to left, so the free strip
    // lies on the end side in both directions.
    return QRect(rtl ? kOverhang : 0, kOverhang, side(), side());
}

QFont NotificationTab::badgeFont() const {
    QFont f = ctx::font(this, TextRole::bodySmall, 700, isCompact() ? 8 : 9);
    return f;
}

QRectF NotificationTab::badgeRect() const {
    const QFontMetricsF fm(badgeFont());
    const double pad = badgePadding();
    // Taking the larger of text width and height keeps the badge a circle, even for a narrow
    // digit.
    const double d = std::max(fm.horizontalAdvance(countText_), fm.height()) + 2 * pad;
    const QRect b = buttonRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // On the top end corner, kept inside the widget so the bar never clips it.
    const double cx = rtl ? std::max(b.left() + 2.0, d / 2) : std::min(b.right() - 2.0, sizeHint().width() - d / 2);
    // For a badge 18 across, the centre is max(4 + 2, 9) = 9, so its top just touches the widget's
    // edge at 0.
    const double cy = std::max(b.top() + 2.0, d / 2);
    return QRectF(cx - d / 2, cy - d / 2, d, d);
}

void NotificationTab::paintEvent(QPaintEvent*) {
    // The hint changes with the window class, so the fixed size is brought up to date here. The
    // comparison matters: resizing on each paint would keep asking for more paints.
    if (minimumSize() != sizeHint()) setFixedSize(sizeHint());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // Half the 1.5 pen width, so the outline isn't cut at the widget's edge.
    const QRectF b = QRectF(buttonRect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const double r = isCompact() ? 8 : 10;
    p.setPen(QPen(s.outlineVariant, 1.5));
    p.setBrush(s.surface);
    p.drawRoundedRect(b, r, r);
    const double g = isCompact() ? 15 : 17;
    KitIcons::paint(p, QRectF(b.center().x() - g / 2, b.center().y() - g / 2, g, g), QStringLiteral("bell"), s.outline);
    if (!showBadge_) return;
    const QRectF badge = badgeRect();
    p.setPen(QPen(s.surface, 0.5));
    p.setBrush(s.error);
    p.drawEllipse(badge);
    p.setFont(badgeFont());
    p.setPen(s.onError);
    p.drawText(badge, Qt::AlignCenter, countText_);
}
