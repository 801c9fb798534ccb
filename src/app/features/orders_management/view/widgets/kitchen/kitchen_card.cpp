/*
 * Draws one kitchen order by hand and hosts two real buttons, print and ready. Fonts, colours and
 * direction are gathered into look_, and the tone and waiting time into a snapshot that
 * refreshTone renews, so painting works from stored values. geometryAt is the single source of
 * heights: heightAt serves the board before the card is resized, laidOut serves the paint at the
 * actual width. Whatever changes the order or the look must reset both cached widths, or old
 * heights stay in use.
 */
#include "features/orders_management/view/widgets/kitchen/kitchen_card.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "core/helpers/clock.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_thermal_receipt.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr double kRadius = 12;
constexpr double kPad = 12;
constexpr double kBandRow = 44;
constexpr double kClock = 14;
constexpr double kButtonHeight = 48;
constexpr double kParentAlpha = 0.8;

// Rounded up so that a line's height is a whole number and its descenders are not cut.
double lineOf(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

// Flips a box inside its frame for right-to-left: in a frame from 0 to 300, a box from 12 to 38
// moves to 262 to 288. Callers compute left-to-right positions only and pass them through here.
QRectF mirrored(const QRectF& box, const QRectF& frame, bool rtl) {
    if (!rtl) return box;
    return QRectF(frame.left() + frame.right() - box.right(), box.top(), box.width(), box.height());
}

// AlignAbsolute stops Qt from swapping left and right by text direction, since the side is already
// chosen from rtl. With ltrRun the text reads left to right yet still sits on the right in a
// right-to-left card.
QTextOption oneLine(bool rtl, bool ltrRun = false) {
    QTextOption option((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ltrRun || !rtl ? Qt::LeftToRight : Qt::RightToLeft);
    return option;
}

ButtonStyle readyStyle(const QWidget* w) {
    ButtonStyle style = AppButtonStyles::primary(w);
    // geometryAt and place reserve exactly this height for the button.
    style.minHeight = kButtonHeight;
    return style;
}

}  // namespace

namespace kitchen {

Urgency urgencyOf(const QDateTime& createdAt, const QDateTime& now) {
    if (!createdAt.isValid()) return Urgency::fresh;
    // Whole minutes, cut toward zero: 899 seconds is 14 minutes and still fresh, 900 is 15 and
    // waiting. An order without a valid creation time was already taken as fresh above.
    const qint64 minutes = createdAt.secsTo(now) / 60;
    if (minutes >= 30) return Urgency::late;
    if (minutes >= 15) return Urgency::waiting;
    return Urgency::fresh;  // a future time as well
}

UrgencyTone urgencyTone(const QWidget* context, const QDateTime& createdAt, const QDateTime& now) {
    return CardLook::of(context).toneOf(urgencyOf(createdAt, now));
}

CardLook CardLook::of(const QWidget* c) {
    CardLook look;
    look.arabic = ctx::isAr(c);
    look.rtl = ctx::isRtl(c);
    look.reference = ctx::font(c, TextRole::titleMedium, 600);
    look.elapsed = ctx::font(c, TextRole::labelMedium, 500);
    look.parent = ctx::font(c, TextRole::labelMedium);
    look.name = ctx::font(c, TextRole::bodyMedium);
    look.quantity = ctx::font(c, TextRole::labelLarge, 700);
    const ColorScheme& scheme = ctx::colorScheme(c);
    const AppColors& colors = ctx::colors(c);
    look.card = ctx::surfaces(c).card();
    look.outline = scheme.outlineVariant;
    look.badge = scheme.surfaceContainerHigh;
    look.onBadge = scheme.onSurface;
    // toneOf indexes this array by the enum's value, so a new urgency needs both a larger array
    // and an entry here.
    look.tones[int(Urgency::fresh)] = {colors.onInfoContainer, colors.infoContainer};
    look.tones[int(Urgency::waiting)] = {colors.onWarningContainer, colors.warningContainer};
    look.tones[int(Urgency::late)] = {scheme.onErrorContainer, scheme.errorContainer};
    look.parentLabel = ctx::tr2(c, QStringLiteral("Parent Order"), QStringLiteral("الطلب الرئيسي"));
    return look;
}

}  // namespace kitchen

// The fallback is the English name even when that is empty too, so the result can be empty.
QString KitchenItemRow::nameOf(bool arabic, const OrderItemEntity& item) {
    const QString own = arabic ? item.name.ar : item.name.en;
    return own.isEmpty() ? item.name.en : own;
}

double KitchenItemRow::height(const OrderItemEntity& item, double width, const kitchen::CardLook& look) {
    const QString name = nameOf(look.arabic, item);
    const QFontMetricsF fm(look.name);
    const double textWidth = std::max(1.0, width - kBadge - kGap);
    // The box is given a huge height so that only the width limits the wrapping: a row of 300
    // leaves 300 - 26 - 10 = 264 for the name. A short or empty name still gets the badge's
    // height.
    const QRectF box = fm.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, name);
    return std::max(kBadge, std::ceil(box.height()));
}

void KitchenItemRow::paint(QPainter& p, const QRectF& rect, const OrderItemEntity& item, const kitchen::CardLook& look) {
    const bool rtl = look.rtl;
    const QString quantity = QString::number(item.quantity);
    const QFont& qFont = look.quantity;
    // The badge grows with the number, 6 of padding on each side: digits 20 wide give 32, while
    // digits of 14 or less keep the minimum of 26.
    const double badgeWidth = std::max(kBadge, std::ceil(QFontMetricsF(qFont).horizontalAdvance(quantity)) + 12);
    const QRectF badge = mirrored(QRectF(rect.left(), rect.top(), badgeWidth, kBadge), rect, rtl);
    p.setPen(Qt::NoPen);
    p.setBrush(look.badge);
    p.drawRoundedRect(badge, 8, 8);
    p.setFont(qFont);
    p.setPen(look.onBadge);
    QTextOption centred(Qt::AlignCenter);
    centred.setTextDirection(Qt::LeftToRight);
    p.drawText(badge, quantity, centred);

    // Mirrored within the row's own rect, as the badge is, so the two swap sides together and keep
    // their gap.
    const QRectF text = mirrored(QRectF(rect.left() + badgeWidth + kGap, rect.top(), rect.width() - badgeWidth - kGap, rect.height()),
                                 rect, rtl);
    p.setFont(look.name);
    QTextOption wrap((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    wrap.setWrapMode(QTextOption::WordWrap);
    wrap.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(text, nameOf(look.arabic, item), wrap);
}

KitchenPrintButton::KitchenPrintButton(OrderPtr order, OrderTicketPrinter printer, QWidget* parent)
    : QAbstractButton(parent), order_(std::move(order)), printer_(std::move(printer)) {
    setObjectName(QStringLiteral("kitchenPrint"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(44, 44);
    spinner_ = new AppSpinner(16, 2, std::nullopt, this);
    // 16 centred in the 44 square leaves 14 on each side.
    spinner_->setGeometry(14, 14, 16, 16);
    spinner_->hide();
    setToolTip(ctx::tr2(this, QStringLiteral("print"), QStringLiteral("طباعة")));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The task is dropped at once; a QCoro task starts eagerly and its coroutine runs on to
        // its end without the handle.
        if (!busy_) [[maybe_unused]] auto task = print();
    });
}

void KitchenPrintButton::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    spinner_->setColor(color);
    update();
}

// Disabling blocks further clicks, and paintEvent draws nothing while busy, which leaves the
// spinner alone in the square.
void KitchenPrintButton::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy);
    spinner_->setVisible(busy);
    update();
}

// Runs one print at a time; a call while busy or without an order returns before touching any
// state.
QCoro::Task<> KitchenPrintButton::print() {
    if (busy_ || !order_) co_return;
    setBusy(true);
    // The button can be deleted while the print is suspended, for instance when the board drops
    // its card, so the release goes through a guarded pointer that turns null.
    const QPointer<KitchenPrintButton> self(this);
    // The flag clears however the print ends, an escaping error included.
    struct Release {
        QPointer<KitchenPrintButton> button;
        ~Release() {
            if (button) button->setBusy(false);
        }
    } release{self};
    // Copies held in the coroutine's frame: setOrder may replace order_ during the wait, and the
    // members go away with the button, but the running print keeps the order and printer it began
    // with.
    const OrderPtr order = order_;
    const OrderTicketPrinter printer = printer_;
    // Without an injected printer the thermal receipt is printed.
    if (printer) co_await printer(this, order);
    else co_await printOrderThermalReceipt(this, order);
}

void KitchenPrintButton::paintEvent(QPaintEvent*) {
    if (busy_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        QColor hover = color_;
        hover.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
    }
    KitIcons::paint(p, QRectF(13, 13, 18, 18), QStringLiteral("printer"), color_);
}

void KitchenPrintButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        setToolTip(ctx::tr2(this, QStringLiteral("print"), QStringLiteral("طباعة")));
}

// The order must not be null, as its id is read here and its fields in later layouts and paints.
// Both buttons are created before the theme follower is installed because its callback uses them.
KitchenCard::KitchenCard(OrderPtr order, Deps deps, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("kitchenCard_") + QString::number(order_->id));
    print_ = new KitchenPrintButton(order_, deps_.printer, this);
    AppActionButton::Options options;
    options.style = ButtonStyleFn(readyStyle);
    ready_ = new AppActionButton(QString(), [this] {
        // Reads order_ at the press, so a copy set later is the one passed on without connecting
        // again.
        if (deps_.onMarkReady && !blocked_) deps_.onMarkReady(order_);
    }, options, this);
    ready_->setObjectName(QStringLiteral("kitchenReady"));
    ThemeFollower::install(this, [this] { retranslate(); });
}

void KitchenCard::retranslate() {
    ready_->setLabel(ctx::tr2(this, QStringLiteral("Ready For Pickup"), QStringLiteral("جاهز للاستلام")));
    print_->setToolTip(ctx::tr2(this, QStringLiteral("print"), QStringLiteral("طباعة")));
    // The look comes before the rest: refreshTone takes its colours and language from it, and
    // place its direction.
    look_ = kitchen::CardLook::of(this);
    cachedWidth_ = -1;
    geometryWidth_ = -1;
    // Cleared so that refreshTone does not take the tone as unchanged and hands the print button
    // its colour again.
    shownTone_ = {};
    refreshTone();
    place();
    update();
}

void KitchenCard::setOrder(OrderPtr order) {
    // The same pointer or a null one changes nothing, so order_ stays non-null.
    if (order == order_ || !order) return;
    order_ = std::move(order);
    print_->setOrder(order_);
    setObjectName(QStringLiteral("kitchenCard_") + QString::number(order_->id));
    // The new copy may have other items or a parent line, so both heights are measured again; the
    // board's relayout then asks heightAt for the new value.
    cachedWidth_ = -1;
    geometryWidth_ = -1;
    refreshTone();
    place();
    update();
}

void KitchenCard::setMarking(bool marking, bool blocked) {
    if (marking == marking_ && blocked == blocked_) return;
    marking_ = marking;
    blocked_ = blocked;
    // Loading and enabled are set apart: with one request running, its own card spins while the
    // others are only held.
    ready_->setLoading(marking);
    ready_->setActionEnabled(!blocked);
}

QDateTime KitchenCard::now() const {
    // An injected clock takes precedence over the one found through the widget.
    return deps_.clock ? deps_.clock->now() : widgetClock(this).now();
}

kitchen::UrgencyTone KitchenCard::tone() const { return look_.toneOf(kitchen::urgencyOf(order_->createdAt, now())); }

void KitchenCard::refreshTone() {
    // Taken before the early return, because the time text moves on while the tone stays, as from
    // 16 to 17 minutes. No repaint is asked for here; callers follow with update().
    shownElapsed_ = elapsedText();
    const kitchen::UrgencyTone next = tone();
    if (next == shownTone_) return;
    shownTone_ = next;
    print_->setColor(next.foreground);
}

QString KitchenCard::referenceText() const { return order_format::shownRef(look_.arabic, *order_); }

QString KitchenCard::elapsedText() const {
    return order_format::orderElapsedSince(look_.arabic, order_->createdAt.toLocalTime(), now().toLocalTime());
}

// geometryAt reserves the parent line only when this text is not empty, so the band's height and
// its painting agree on whether there is a parent.
QString KitchenCard::parentText() const {
    const SubOrderDetails* sub = order_->subDetails();
    if (!sub || !sub->parent) return {};
    return look_.parentLabel + QStringLiteral("-") +
           bidi::ltr(QString::number(sub->parent->id));
}

// With no parent the band is 6 + 44 + 6 = 56. Two one-line items of 26 with their gap make 62, so
// the total is 56 + 12 + 62 + 12 + 48 + 12 = 202. Without items their padding goes too, which
// leaves 128. paintEvent walks the same sums, so a change here must be made there as well.
KitchenCard::Geometry KitchenCard::geometryAt(double width) const {
    Geometry g;
    const double inner = std::max(1.0, width - 2 * kPad);
    g.parentLine = parentText().isEmpty() ? 0 : lineOf(look_.parent) + 4;
    g.band = kPad / 2 + kBandRow + g.parentLine + kPad / 2;
    for (qsizetype i = 0; i < order_->items.size(); ++i) {
        if (i > 0) g.items += KitchenItemRow::kGap;
        g.rows.push_back(KitchenItemRow::height(order_->items.at(i), inner, look_));
        g.items += g.rows.back();
    }
    g.total = g.band + kPad + g.items + (order_->items.isEmpty() ? 0 : kPad) + kButtonHeight + kPad;
    return g;
}

// Kept apart from heightAt's cache, since the board may ask about a column width the card does not
// have yet. The reference points at the member, which the next measuring overwrites.
const KitchenCard::Geometry& KitchenCard::laidOut() const {
    if (geometryWidth_ != width()) {
        geometryWidth_ = width();
        laidOut_ = geometryAt(width());
    }
    return laidOut_;
}

int KitchenCard::heightAt(int width) const {
    if (width != cachedWidth_) {
        cachedWidth_ = width;
        // Rounded up to whole pixels so that the last fraction of content still fits.
        cachedHeight_ = int(std::ceil(geometryAt(width).total));
    }
    return cachedHeight_;
}

// At width 300 the print button stands at 300 - 6 - 44 = 250, or at 6 when mirrored. The ready
// button is measured from the bottom edge, so the height matters as well and each resize comes
// back here.
void KitchenCard::place() {
    const bool rtl = look_.rtl;
    const QRectF frame(0, 0, width(), height());
    const QRectF printBox = mirrored(QRectF(width() - kPad / 2 - 44, kPad / 2, 44, 44), frame, rtl);
    print_->setGeometry(printBox.toRect());
    ready_->setGeometry(int(kPad), int(height() - kPad - kButtonHeight), int(std::max(0.0, width() - 2 * kPad)), int(kButtonHeight));
}

void KitchenCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void KitchenCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        // Fonts and direction are stored in the look, so it is taken anew and both caches are
        // dropped; otherwise heightAt would answer with heights measured in the old font.
        look_ = kitchen::CardLook::of(this);
        cachedWidth_ = -1;
        geometryWidth_ = -1;
    }
}

void KitchenCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = look_.rtl;
    // The half-pixel inset puts the one-pixel outline on whole pixels. Left and right still add up
    // to the full width, so mirroring matches that of place.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const Geometry& g = laidOut();
    const kitchen::UrgencyTone& tone = shownTone_;

    QPainterPath card;
    card.addRoundedRect(frame, kRadius, kRadius);
    p.setPen(QPen(look_.outline, 1));
    p.setBrush(look_.card);
    p.drawPath(card);

    // The band: the card's top, clipped to its rounded corners.
    p.save();
    p.setClipPath(card);
    p.fillRect(QRectF(0, 0, width(), g.band), tone.background);
    p.restore();

    const double start = kPad;
    // The row's text stops 4 short of the print button, which is a child widget and paints above
    // the card.
    const double end = width() - kPad / 2 - 44 - 4;
    const double rowTop = kPad / 2;
    const QFont& eFont = look_.elapsed;
    const QString& elapsed = shownElapsed_;
    const double elapsedWidth = std::ceil(QFontMetricsF(eFont).horizontalAdvance(elapsed)) + 2;
    const double clusterWidth = kClock + 4 + elapsedWidth;
    // The clock and time keep their full width and the reference gets the rest, elided if need be.
    // At width 360 the end is 306; a cluster of 68 leaves 306 - 12 - 68 - 8 = 218. On a very
    // narrow card it falls to 0 rather than below.
    const double refWidth = std::max(0.0, end - start - clusterWidth - 8);
    const QFont& rFont = look_.reference;
    const QRectF refBox = mirrored(QRectF(start, rowTop, refWidth, kBandRow), frame, rtl);
    p.setPen(tone.foreground);
    p.setFont(rFont);
    p.drawText(refBox, QFontMetricsF(rFont).elidedText(referenceText(), Qt::ElideRight, refWidth), oneLine(rtl, true));
    const double clusterLeft = start + refWidth + 8;
    KitIcons::paint(p, mirrored(QRectF(clusterLeft, rowTop + (kBandRow - kClock) / 2, kClock, kClock), frame, rtl),
                    QStringLiteral("clock"), tone.foreground);
    p.setFont(eFont);
    p.drawText(mirrored(QRectF(clusterLeft + kClock + 4, rowTop, elapsedWidth, kBandRow), frame, rtl), elapsed, oneLine(rtl));

    if (g.parentLine > 0) {
        QColor faint = tone.foreground;
        faint.setAlphaF(kParentAlpha);
        const double top = rowTop + kBandRow;
        // Takes off the 4 of spacing that geometryAt added, so icon and text are centred on the
        // line itself.
        const double line = g.parentLine - 4;
        KitIcons::paint(p, mirrored(QRectF(start, top + (line - 14) / 2, 14, 14), frame, rtl), QStringLiteral("hierarchy"), faint);
        p.setPen(faint);
        p.setFont(look_.parent);
        p.drawText(mirrored(QRectF(start + 18, top, width() - 2 * kPad - 18, line), frame, rtl), parentText(), oneLine(rtl));
    }

    double y = g.band + kPad;
    const double inner = std::max(1.0, width() - 2 * kPad);
    // Rows are the measured heights in item order; the second bound keeps the index inside them
    // should the two lists differ in length.
    for (qsizetype i = 0; i < order_->items.size() && std::size_t(i) < g.rows.size(); ++i) {
        const double h = g.rows[std::size_t(i)];
        KitchenItemRow::paint(p, QRectF(kPad, y, inner, h), order_->items.at(i), look_);
        y += h + KitchenItemRow::kGap;
    }
}
