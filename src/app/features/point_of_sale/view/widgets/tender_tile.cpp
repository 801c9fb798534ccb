/*
 * Draws one tender as a clickable tile, entirely by hand in paintEvent(), and reports clicks
 * through two callbacks. setData() stores the new data, starts a colour fade if the look changed
 * and runs or stops the spinner; the animations then only ask for repaints. canRemove() and
 * removeRect() are shared by painting and mouse handling, so what is drawn at the end of the tile
 * matches what a click there does. Positions are computed left to right and mirrored for
 * right-to-left layouts at the last step.
 */
#include "features/point_of_sale/view/widgets/tender_tile.h"

#include "features/point_of_sale/view/widgets/tender_method_label.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

using namespace std::chrono_literals;

namespace {

// Fixed colours, the same in every theme; the others are looked up from the theme as the tile is
// painted.
const QColor kAmber(0xFFF59E0B);
const QColor kRemoveFill(0xFFFEE2E2);
const QColor kRemoveMark(0xFFEF4444);
const QColor kCardBadge(0xFFECEDF7);
const QColor kCardInk(0xFF2D3380);
const QColor kCashBadge(0xFFD1FAE5);
const QColor kCashInk(0xFF059669);

}  // namespace

TenderTile::TenderTile(int tileHeight, bool compact, std::function<void()> onTap, std::function<void()> onRemove,
                       QWidget* parent)
    : QWidget(parent), tileHeight_(tileHeight), compact_(compact), onTap_(std::move(onTap)), onRemove_(std::move(onRemove)) {
    setObjectName(QStringLiteral("tenderTile"));
    setFixedHeight(tileHeight);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    decoration_ = new QVariantAnimation(this);
    decoration_->setStartValue(0.0);
    decoration_->setEndValue(1.0);
    // Carries the fade's progress from 0 to 1 into blend_, which paintEvent() uses to mix the old
    // colours with the new.
    connect(decoration_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        blend_ = v.toDouble();
        update();
    });
    spin_ = pos_paint::spinnerTurn(this);
}

void TenderTile::setData(Data data) {
    if (hasData_ && data == data_) return;
    // Both colours are worked out from data_, so the old ones must be taken before it is
    // overwritten.
    const QColor background = backgroundColor();
    const QColor border = borderColor();
    const bool decorated = hasData_;
    hasData_ = true;
    data_ = std::move(data);
    // The first data appears at once, with nothing to fade from. Colours are compared, not data,
    // so a change of amount alone repaints without a fade.
    if (decorated && (background != backgroundColor() || border != borderColor())) {
        const auto duration = AppMotion::fromContext(this, 200ms);
        // No fade is started when the motion setting yields a zero duration.
        if (duration.count() > 0) {
            fromBackground_ = background;
            fromBorder_ = border;
            blend_ = 0;
            decoration_->stop();
            decoration_->setDuration(int(duration.count()));
            decoration_->start();
        }
    }
    const bool spinning = isCard() && data_.status == TenderStatus::pending && AppMotion::fromContext(this, 900ms).count() > 0;
    // Started only when it isn't already turning, so that fresh data for a pending card doesn't
    // throw the spinner back to its first position.
    if (spinning && spin_->state() != QAbstractAnimation::Running) spin_->start();
    if (!spinning) spin_->stop();
    update();
}

// Cash and other non-card tenders can be removed at any time. A card can be while idle, declined
// or failed, but not while its payment is pending or once it is approved.
bool TenderTile::canRemove() const {
    if (!isCard()) return true;
    return data_.status != TenderStatus::pending && data_.status != TenderStatus::approved;
}

// The square at the end of the tile, used for the spinner and the lock as well. In a wide tile of
// 420 x 60 it is 28 across at x = 420 - 12 - 28 = 380, y = 16; right to left it is mirrored to x =
// 12.
QRect TenderTile::removeRect() const {
    const int side = compact_ ? 24 : 28;
    const QRect box(width() - 12 - side, (height() - side) / 2, side, side);
    return QStyle::visualRect(layoutDirection(), rect(), box);
}

QString TenderTile::statusText() const {
    if (!isCard()) return {};
    // A card without a known scheme counts as an empty one. A compact tile then says "Approved",
    // while a wide tile shows just the check icon.
    const auto scheme = data_.cardScheme.value_or(QString());
    if (compact_) {
        switch (data_.status) {
        case TenderStatus::idle: return {};
        case TenderStatus::pending: return QStringLiteral("...");
        case TenderStatus::approved: return scheme.isEmpty() ? QStringLiteral("Approved") : scheme;
        case TenderStatus::declined: return QStringLiteral("Declined");
        case TenderStatus::failed: return QStringLiteral("Failed");
        }
        return {};
    }
    switch (data_.status) {
    case TenderStatus::idle:
    case TenderStatus::pending: return {};
    case TenderStatus::approved: return scheme;
    case TenderStatus::declined: return ctx::tr2(this, QStringLiteral("Payment Declined"), QStringLiteral("تم رفض الدفع"));
    case TenderStatus::failed: return ctx::tr2(this, QStringLiteral("Payment Failed"), QStringLiteral("فشل الدفع"));
    }
    return {};
}

// Here the status outranks the selection, whereas in borderColor() the selection outranks the
// status. A selected approved card so has a green tint inside a primary border, and both facts
// stay visible. Idle and pending cards follow the selection alone.
QColor TenderTile::backgroundColor() const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    if (isCard()) {
        if (data_.status == TenderStatus::approved) return withAlpha(ctx::colors(this).success, 0.10);
        if (data_.status == TenderStatus::declined) return withAlpha(scheme.error, 0.08);
        if (data_.status == TenderStatus::failed) return withAlpha(kAmber, 0.08);
    }
    return data_.isSelected ? withAlpha(scheme.primary, 0.05) : QColor(Qt::transparent);
}

QColor TenderTile::borderColor() const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    if (data_.isSelected) return scheme.primary;
    if (isCard()) {
        if (data_.status == TenderStatus::approved) return ctx::colors(this).success;
        if (data_.status == TenderStatus::declined) return scheme.error;
        if (data_.status == TenderStatus::failed) return kAmber;
    }
    return scheme.outline;
}

QSize TenderTile::sizeHint() const { return {compact_ ? 320 : 420, tileHeight_}; }

void TenderTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(layoutDirection());
    const ColorScheme& scheme = ctx::colorScheme(this);
    const QColor green = ctx::colors(this).success;
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect all = rect();
    // Mirrors a left-to-right rectangle for the current direction and rounds it to whole pixels.
    auto visual = [&](const QRectF& r) { return QRectF(QStyle::visualRect(dir, all, r.toRect())); };

    const QColor background = lerpColor(fromBackground_, backgroundColor(), blend_ >= 1 ? 1 : blend_);
    const QColor border = lerpColor(fromBorder_, borderColor(), blend_ >= 1 ? 1 : blend_);
    const double stroke = data_.isSelected ? 1.3 : 0.7;
    p.setPen(QPen(border, stroke));
    // Once the fade is over, fill and border come straight from the current data and theme, so the
    // stored starting colours no longer matter.
    p.setBrush(blend_ >= 1 ? backgroundColor() : background);
    if (blend_ >= 1) p.setPen(QPen(borderColor(), stroke));
    // Pulled in by the stroke width, since a pen draws half its width outside the outline and the
    // widget's edge would cut that off.
    p.drawRoundedRect(QRectF(all).adjusted(stroke, stroke, -stroke, -stroke), 12, 12);

    // The action at the end: remove, spinner or lock.
    const QRectF action = removeRect();
    if (canRemove()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRemoveFill);
        p.drawEllipse(action);
        const double inset = compact_ ? 6 : 7;
        KitIcons::paint(p, action.adjusted(inset, inset, -inset, -inset), QStringLiteral("x"), kRemoveMark, 2.2);
    } else if (data_.status == TenderStatus::pending) {
        pos_paint::spinner(p, action.adjusted(4, 4, -4, -4), scheme.primary, spin_);
    } else {
        KitIcons::paint(p, action.adjusted(3, 3, -3, -3), QStringLiteral("lock"), green, 2);
    }

    const double h = all.height();
    double x = 14;
    if (compact_) {
        const QRectF badge = visual(QRectF(12, (h - 34) / 2, 34, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(isCard() ? kCardBadge : kCashBadge);
        p.drawRoundedRect(badge, 9, 9);
        KitIcons::paint(p, badge.adjusted(8, 8, -8, -8), isCard() ? QStringLiteral("credit-card") : QStringLiteral("cash"),
                        isCard() ? kCardInk : kCashInk, 1.8);
        x = 12 + 34 + 10;
    }

    // The amount, before the action.
    const QFont amountFont = ctx::font(this, compact_ ? TextRole::titleSmall : TextRole::titleMedium, 700);
    const QString amount = data_.amount.text(2);
    const double amountWidth = sar_amount::width(amount, amountFont) + 2;
    // The action's width plus 12 for the outer margin and 12 for a gap. With a 28 px action that
    // is 52, so an amount 80 wide in a 420 tile starts at 288.
    const double amountEnd = action.width() + 12 + 12;
    const QRectF amountBox = visual(QRectF(all.width() - amountEnd - amountWidth, 0, amountWidth, h));
    sar_amount::paint(p, amountBox, amount, amountFont, scheme.secondary, Qt::AlignLeft, dir);

    // What remains between x and the amount, less a gap of 8: with the figures above and x at 14,
    // 288 - 8 - 14 = 266.
    const double textRoom = all.width() - amountEnd - amountWidth - 8 - x;
    const QFont labelFont = ctx::font(this, TextRole::titleSmall, 700);
    const QString status = statusText();
    if (compact_) {
        // A card with a status splits the height between method and status: at a height of 56 the
        // lines start at 6 and 28, each 24 high. Otherwise the method is centred over the full
        // height.
        const bool twoLines = isCard() && data_.status != TenderStatus::idle;
        const double lineH = twoLines ? h / 2 - 4 : h;
        const double top = twoLines ? 6 : 0;
        pos_paint::textLine(p, visual(QRectF(x, top, textRoom, lineH)), tenderMethodLabel(this, data_.method), labelFont, scheme.onSurface);
        if (twoLines) {
            QColor tone = scheme.onSurfaceVariant;
            if (data_.status == TenderStatus::approved) tone = green;
            if (data_.status == TenderStatus::declined) tone = scheme.error;
            if (data_.status == TenderStatus::failed) tone = kAmber;
            pos_paint::textLine(p, visual(QRectF(x, h / 2, textRoom, lineH)), status,
                                ctx::font(this, TextRole::labelSmall, 600), tone);
        }
        return;
    }
    const QString method = tenderMethodLabel(this, data_.method);
    // A long method name is held to the available room so that it can't run under the amount.
    const double labelWidth = std::min(textRoom, QFontMetricsF(labelFont).horizontalAdvance(method) + 2);
    pos_paint::textLine(p, visual(QRectF(x, 0, labelWidth, h)), method, labelFont, scheme.onSurface);
    if (!isCard() || data_.status == TenderStatus::idle) return;
    x += labelWidth + 10;
    const QRectF icon = visual(QRectF(x, (h - 16) / 2, 16, 16));
    QColor tone = scheme.onSurfaceVariant;
    switch (data_.status) {
    // Turns in step with the spinner at the end of the tile, both being driven by spin_. A pending
    // card has no status text here, so painting can stop.
    case TenderStatus::pending: pos_paint::spinner(p, icon, scheme.primary, spin_); return;
    case TenderStatus::approved:
        tone = green;
        KitIcons::paint(p, icon, QStringLiteral("circle-check"), tone, 2);
        break;
    case TenderStatus::declined:
        tone = scheme.error;
        KitIcons::paint(p, icon, QStringLiteral("circle-x"), tone, 2);
        break;
    case TenderStatus::failed:
        tone = kAmber;
        KitIcons::paint(p, icon, QStringLiteral("alert-triangle"), tone, 2);
        break;
    case TenderStatus::idle: return;
    }
    x += 16 + 6;
    // x - 14 is the room already used. With 266 in all and a label of 40, x is now 86, so 72 are
    // gone and 194 remain; the floor of 0 prevents a negative width when the label took
    // everything.
    if (!status.isEmpty())
        pos_paint::textLine(p, visual(QRectF(x, 0, std::max(0.0, textRoom - (x - 14)), h)), status,
                            ctx::font(this, TextRole::labelMedium, 600), tone);
}

// Qt sends the release to the widget that accepted the press. The default handler ignores it, and
// the press would pass to the parent.
void TenderTile::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TenderTile::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the tile cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Tested before the tap, so that removing a tender doesn't also select it. While the spinner
    // or the lock is shown, a click on that spot counts as an ordinary tap.
    if (canRemove() && removeRect().contains(event->position().toPoint())) {
        if (onRemove_) onRemove_();
        return;
    }
    if (onTap_) onTap_();
}
