/*
 * Lays out and paints two kinds of delivery card, one for a single order and one for a group of
 * sub-orders, and gives their heights, hit tests and texts. Rows are worked out in card
 * coordinates and go through place(), which mirrors them for right-to-left. A CardPaintCache keeps
 * small repeated shapes, and whole pictures of a card's inside and of its count-down pill. The
 * frame is painted apart from the inside's picture. picturesAhead() offers the same pictures as
 * jobs for another thread, under the keys that paint() looks up, so a key must cover whatever its
 * painting reads.
 */
#include "features/orders_delivery/view/widgets/list/order_card_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "core/constant/count_text.h"
#include "core/constant/shipping_method.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace delivery {

namespace {

using card_paint::CardPaintCache;

// Both the measuring and the painting code use these, so a change here moves the rows and the
// card's height together. Several other distances are written as plain numbers in both places and
// must be changed in pairs.
constexpr int kPad = 14, kStripe = 4, kGap = 8, kHeader = 24, kFooter = 26, kSubHeader = 22;
// The corner radius is 12 and the outline sits half a pixel in, so the curves end at 12.5 and 13
// clears them. Anything drawn inside this edge can be kept as a plain rectangle.
constexpr int kFrameEdge = 13;  // the rounded corners, the outline and the stripe lie within it
const QColor kOrange = QColor::fromRgb(0xFF, 0x98, 0x00);

// Shapes a card repeats (its frame, its pills' backs, the route, its icons) drawn once per size
// and look into an image and then copied; painted directly where the copy would not land on whole
// device pixels. The image has a pixel's margin for pens that reach past the box.
// Whether an image of the device's pixel ratio drawn at the point lands on whole device pixels.
bool onWholePixels(const QPainter& p, QPoint point, qreal* ratio = nullptr) {
    // The device transform is tested, not the logical point, because a translation can add a
    // fraction. At ratio 2 the point 3 maps to 6 and passes, but shifted by 0.25 it maps to 6.5
    // and fails. Rotation, shear, mirroring, any further scale and a fractional ratio such as 1.5
    // fail too.
    const QTransform t = p.deviceTransform();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPointF at = t.map(QPointF(point));
    // Written before the test, so the caller has the ratio whatever the answer is.
    if (ratio) *ratio = dpr;
    return t.type() <= QTransform::TxScale && dpr == std::round(dpr) && t.m11() == dpr && t.m22() == dpr &&
           at.x() == std::round(at.x()) && at.y() == std::round(at.y());
}

// An outline of 1.6 centred half a pixel inside the box reaches 0.3 outside it, which an image of
// the bare box would cut off.
constexpr int kMargin = 1;

// The shape drawn into a new image of the box's size and the margin, for the painter's device.
template <class Draw>
QImage keptShape(const QPainter& p, const QSize& size, qreal dpr, Draw&& draw) {
    // The size is in device pixels: a 20 by 20 box at ratio 2 gives an image of 44 by 44. With the
    // ratio set on the image, the drawing below still counts in logical units.
    QImage made((size + QSize(2 * kMargin, 2 * kMargin)) * dpr, QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    made.fill(Qt::transparent);
    QPainter q(&made);
    q.setRenderHint(QPainter::Antialiasing);
    q.setLayoutDirection(p.layoutDirection());
    // The shape sees its box at 0,0 here just as in drawDirect(), so one drawing function serves
    // both ways. Callers must therefore draw relative to the box they are given, not to the card.
    q.translate(kMargin, kMargin);
    draw(q, QRect(QPoint(0, 0), size));
    return made;
}

// The fallback for when no copy can be used. The painter's state is restored afterwards, so pens
// and brushes set by the shape do not leak into the caller's next step.
template <class Draw>
void drawDirect(QPainter& p, const QRect& r, Draw&& draw) {
    p.save();
    p.translate(r.topLeft());
    draw(p, QRect(QPoint(0, 0), r.size()));
    p.restore();
}

// Looks the shape up by key, draws it into the store when it is not there, and copies it to the
// painter. The caller's key must name every colour, flag and position the drawing reads, or a
// shape made for other values would be shown. Size and device ratio are added here, so callers
// leave them out.
template <class Draw>
void drawKept(CardPaintCache& kept, QPainter& p, const QRect& r, card_paint::KeptKey key, Draw&& draw) {
    qreal dpr = 1;
    if (!onWholePixels(p, r.topLeft(), &dpr) || r.isEmpty()) return drawDirect(p, r, draw);
    key << r.width() << r.height() << double(dpr);
    const QImage* image = kept.keptImage(key.key());
    if (!image) image = kept.keepImage(key.key(), keptShape(p, r.size(), dpr, draw));
    // The store may hand back no image even after the shape was made, and then the shape is still
    // painted, only without a copy.
    if (!image) return drawDirect(p, r, draw);
    // The image starts one margin before the box, so it is placed that much up and to the left.
    p.drawImage(r.topLeft() - QPoint(kMargin, kMargin), *image);
}

// A frame whose inside, `inset` away from its edges, is all the opaque colour `inside`, kept as a
// card_paint::Frame: the inside filled, the corners and edges blended.
template <class Draw>
void drawKeptFrame(CardPaintCache& kept, QPainter& p, const QRect& r, card_paint::KeptKey key, Draw&& draw, int inset,
                   const QColor& inside) {
    qreal dpr = 1;
    if (!onWholePixels(p, r.topLeft(), &dpr) || r.isEmpty()) return drawDirect(p, r, draw);
    key << r.width() << r.height() << double(dpr);
    const card_paint::Frame* frame = kept.keptFrame(key.key());
    // The inset is counted from the image's edge, which lies a margin outside the box: 13 in the
    // card becomes 14 in the image.
    if (!frame) frame = kept.keepFrame(key.key(), card_paint::Frame(keptShape(p, r.size(), dpr, draw), inside, inset + kMargin));
    if (!frame) return drawDirect(p, r, draw);
    frame->draw(p, r.topLeft() - QPoint(kMargin, kMargin));
}

// An icon of the kit (or a picture of its resources), kept as the shapes are.
void drawIcon(CardPaintCache& kept, QPainter& p, const QRect& r, const QString& name, const QColor& color, bool picture = false) {
    // The leading letter sets the kinds of shape apart, so an icon and a pill's back with
    // otherwise equal values do not share a key. The picture flag is part of it because one name
    // could be asked for both ways.
    drawKept(kept, p, r, card_paint::KeptKey(u'i') << QStringView(name) << color << picture, [&](QPainter& q, const QRect& box) {
        if (picture) KitIcons::paintPicture(kept.icons(), q, QRectF(box), name, color);
        else KitIcons::paint(kept.icons(), q, QRectF(box), name, color);
    });
}

// Rectangles are laid out left to right and mirrored inside the card for right-to-left.
QRect place(const QRect& card, int x, int y, int w, int h, bool rtl) {
    // QRect::right() is the last column inside, hence the + 1. In a card 300 wide from 0, x 14 and
    // width 20 give left 14, or 266 when mirrored, which again leaves 14 to the card's edge.
    const int left = rtl ? card.right() + 1 - x - w : card.left() + x;
    return QRect(left, card.top() + y, w, h);
}

// The rectangles are already mirrored by place(), and AlignAbsolute stops Qt from swapping left
// and right a second time for a right-to-left painter.
int textFlags(bool rtl, bool wrap = false) {
    return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
           (wrap ? Qt::TextWordWrap : 0);
}

void drawText(CardPaintCache& kept, QPainter& p, const QRect& r, const QString& text, const QFont& font, const QColor& color, bool rtl) {
    p.setPen(kept.pen(color));
    kept.drawText(p, r, textFlags(rtl), text, font);
}

// A pill of a label in a tone; returns its width.
int pillWidth(CardPaintCache& kept, const QString& label, const QFont& font, bool icon) {
    // The extra width is what drawPill() takes around the label: 16 before it with a dot, or 24
    // with an icon, then 8 after it and 2 to spare. The numbers in the two functions have to
    // change together.
    return int(std::ceil(kept.advanceOf(label, font))) + (icon ? 34 : 26);
}

// Only the back with its dot or icon is kept; the label is drawn over it on each paint. The label
// is not in the key, so pills of the same size, colours and icon share one back whatever they say.
void drawPill(CardPaintCache& kept, QPainter& p, const QRect& r, const QString& label, const QFont& font, const QColor& fg, const QColor& bg,
              const QString& icon, bool rtl) {
    drawKept(kept, p, r, card_paint::KeptKey(u'p') << fg << bg << QStringView(icon) << rtl, [&](QPainter& q, const QRect& box) {
        q.setPen(QPen(withAlpha(fg, 0.22), 1));
        q.setBrush(bg);
        // Half the height as radius makes the ends half circles, and the half-pixel inset puts the
        // one-pixel outline on whole pixels.
        q.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2.0, box.height() / 2.0);
        if (icon.isEmpty()) {
            q.setPen(Qt::NoPen);
            q.setBrush(fg);
            const double x = rtl ? box.right() - 11 : box.left() + 6;
            q.drawEllipse(QRectF(x, box.center().y() - 2.5, 5, 5));
        } else {
            const double x = rtl ? box.right() - 19 : box.left() + 6;
            KitIcons::paint(kept.icons(), q, QRectF(x, box.center().y() - 6.5, 13, 13), icon, fg);
        }
    });
    const int lead = icon.isEmpty() ? 16 : 24;
    const QRect text = rtl ? r.adjusted(8, 0, -lead, 0) : r.adjusted(lead, 0, -8, 0);
    drawText(kept, p, text, label, font, fg, rtl);
}

// In the dark look the status colour itself is thinned to 18 percent and lets the surface show
// through; in the light look the style's own background is used.
QColor tintOf(const OrderStatusStyle& style, const CardLook& look) {
    return look.dark ? withAlpha(style.color, 0.18) : style.background;
}

// The card's frame, its inside (kFrameEdge away from its edges) filled with the surface.
void drawFrame(CardPaintCache& kept, QPainter& p, const QRect& r, const QColor& stripe, bool selected, const CardLook& look) {
    // Only the outline colour in use goes into the key, together with the selected flag, because
    // the flag also changes the pen's width and the outline's strength.
    const card_paint::KeptKey key =
        card_paint::KeptKey(u'f') << look.surface << stripe << (selected ? look.primary : look.outline) << selected << look.rtl;
    drawKeptFrame(kept, p, r, key, [&](QPainter& q, const QRect& card) {
        const QRectF box = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        q.setPen(Qt::NoPen);
        q.setBrush(look.surface);
        q.drawPath(path);
        // The stripe runs along the straight part of the start edge.
        q.fillRect(look.rtl ? QRect(card.right() + 1 - kStripe, card.top() + 10, kStripe, card.height() - 20)
                            : QRect(card.left(), card.top() + 10, kStripe, card.height() - 20),
                   stripe);
        // The outline comes last, over the fill and the stripe, so the stripe does not cover the
        // card's edge.
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(selected ? look.primary : withAlpha(look.outline, 0.35), selected ? 1.6 : 1));
        q.drawPath(path);
    }, kFrameEdge, look.surface);
}

// A status without a text in this language becomes an empty string, so its row is painted blank
// rather than left out.
QString statusIn(const LocalizedStatus& status, bool arabic) { return statusTextIn(status, arabic).value_or(QString()); }

OrderStatusStyle styleOf(const LocalizedStatus& status, const CardLook& look) {
    return OrderStatusStyle::fromStatus(look.arabic, statusTextIn(status, look.arabic), status.key());
}

QString destinationOf(const Order& order, bool arabic) {
    // Without shipping data the destination is empty; the row keeps its place in the card. On-site
    // deliveries show the drop-off's name, the others its address.
    if (!order.shipping) return {};
    return order.isOnSiteDelivery() ? order.shipping->dropoffName(arabic) : order.shipping->dropoffAddress(arabic);
}

// The order card's rows, top to bottom.
struct OrderRows {
    int header = 0, customer = 0, source = 0, destination = 0, destinationLines = 1;
    int tracker = 0, sectionRows = 0, more = 0, footer = 0, height = 0;
    QString destinationText;
};

// Stacks the rows from the top and notes where each starts; height() reads the last value and
// paintOrderInside() reads the others, so both agree on the layout. With a body line of 20, a
// small line of 16, a one-line destination and no sections, the rows start at 14, 46, 74 and 94,
// the footer at 131, and the card is 171 high. The order must not be null.
OrderRows orderRows(CardPaintCache& kept, const OrderCardPainter::OrderInput& in, int width, const CardLook& look) {
    OrderRows r;
    // The last 22 is the column of the route's dots. The result equals the width
    // paintOrderInside() gives the destination text, inner - 22.
    const int inner = width - 2 * kPad - kStripe - 22;
    int y = kPad;
    r.header = y;
    y += kHeader + kGap;
    r.customer = y;
    y += kept.lineOf(look.body) + kGap;
    r.source = y;
    y += kept.lineOf(look.small) + 4;
    r.destination = y;
    // The destination is fitted to the width within two lines, and the line count reported back
    // sets how far the rows below it move down.
    r.destinationText = kept.fitted(destinationOf(*in.order, look.arabic), look.body, inner, 2, &r.destinationLines);
    y += r.destinationLines * kept.lineOf(look.body) + kGap;
    // Without sections the tracker offsets stay 0. The painting tests the same condition before it
    // uses them, so the two tests have to stay alike.
    if (in.sections && !in.sections->isEmpty()) {
        const OrderCardPainter::Tracker t = OrderCardPainter::trackerOf(*in.sections);
        r.tracker = y;
        y += 20 + 4;
        r.sectionRows = y;
        y += t.rows * (kept.lineOf(look.small) + 2);
        if (t.more > 0) {
            r.more = y;
            y += kept.lineOf(look.small) + 2;
        }
        y += kGap;
    }
    y += 1 + kGap;  // divider
    r.footer = y;
    y += kFooter + kPad;
    r.height = y;
    return r;
}

}  // namespace

namespace {

// The look's part of a picture's key: its colours, fonts, language and direction.
card_paint::Key lookKey(const CardLook& look) {
    // The strong font is left out because it is the body font with a fixed weight, so the body's
    // hash already tells it apart.
    card_paint::KeptKey made(u'L');
    made << look.surface << look.onSurface << look.muted << look.outline << look.primary << look.onPrimary
         << quint64(qHash(look.title)) << quint64(qHash(look.body)) << quint64(qHash(look.small))
         << quint64(qHash(look.label)) << look.arabic << look.rtl << look.dark;
    return made.key();
}

}  // namespace

CardLook CardLook::of(const QWidget* w) {
    CardLook look;
    look.arabic = arabicTexts(w);
    look.rtl = ctx::isRtl(w);
    look.dark = ctx::isDark(w);
    const ColorScheme& s = ctx::colorScheme(w);
    look.surface = s.surface;
    look.onSurface = s.onSurface;
    // Falls back to the main text colour when the scheme has no variant colour, so secondary text
    // still gets a valid colour.
    look.muted = s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface;
    look.outline = s.outline;
    look.primary = s.primary;
    look.onPrimary = s.onPrimary;
    look.title = ctx::font(w, TextRole::titleSmall, 700);
    look.body = ctx::font(w, TextRole::bodyMedium);
    look.small = ctx::font(w, TextRole::bodySmall);
    look.label = ctx::font(w, TextRole::labelSmall, 600);
    look.strong = look.body;
    look.strong.setWeight(QFont::DemiBold);
    // Must come after the fields are set, since the key is made from them. Code that changes a
    // colour or font of the look later has to renew the key, or reset it to the empty one so that
    // pictureKey() works it out.
    look.key = lookKey(look);
    return look;
}

// Counts over the whole list but gives rows to three sections at most. Five sections with two
// complete give done 2, total 5, rows 3 and more 2; an empty list gives zeros.
OrderCardPainter::Tracker OrderCardPainter::trackerOf(const QList<SubOrder>& sections) {
    Tracker t;
    t.total = int(sections.size());
    for (const SubOrder& s : sections)
        if (s.wireStatus() == OrderStatus::complete) ++t.done;
    t.rows = std::min(3, t.total);
    t.more = t.total - t.rows;
    return t;
}

bool OrderCardPainter::showsPill(const Order& order) {
    // The pill needs a delivery period whose end can be read and an order that is not finished
    // yet. Callers rely on this test before they dereference the period.
    return order.deliveryPeriod && hasReadableEnd(*order.deliveryPeriod) && !isFinishedStatus(order.wireStatus());
}

int OrderCardPainter::height(CardPaintCache& kept, const OrderInput& input, int width, const CardLook& look) {
    return input.order ? orderRows(kept, input, width, look).height : 0;
}

namespace {

// The count-down pill's place and what it reads now, worked out once for a paint.
struct PillPlace {
    QRect rect;
    std::optional<TimerPillReading> reading;
};

// The rectangle can be set while the reading is empty. The header then keeps the room free and
// nothing is painted there, so the status chip stays where it is.
PillPlace pillOf(CardPaintCache& kept, const QRect& rect, const Order* order, const CardLook& look, const Clock& clock) {
    if (!order || !OrderCardPainter::showsPill(*order)) return {};
    PillPlace pill{{}, timerPillReading(order->deliveryPeriod->getDeliveryDifference(clock), look.arabic)};
    // The widest text a pill shows on this card, so a beat never moves it.
    const int w = std::max(pillWidth(kept, QStringLiteral("00d:00h:00m:00s"), look.label, true),
                           pillWidth(kept, pill.reading ? pill.reading->text : QString(), look.label, true));
    // The offset of 2 and the height of 20 match the status chip's, which puts both pills on one
    // line of the header.
    pill.rect = place(rect, rect.width() - kPad - w, kPad + 2, w, 20, look.rtl);
    return pill;
}

void paintPillAt(CardPaintCache& kept, QPainter& p, const PillPlace& pill, const CardLook& look) {
    if (pill.rect.isEmpty() || !pill.reading) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Clears the whole rectangle first, as the pill's round ends do not cover its corners and
    // paintPill() may be painting over an earlier reading.
    p.fillRect(pill.rect, look.surface);
    const QColor fg = TimerUrgencyColors::fg(pill.reading->urgency, look.dark, look.muted);
    drawPill(kept, p, pill.rect, bidi::ltr(pill.reading->text), look.label, fg,
             TimerUrgencyColors::bg(pill.reading->urgency, look.dark, look.muted), QStringLiteral("history"), look.rtl);
    p.restore();
}

}  // namespace

QRect OrderCardPainter::pillRect(CardPaintCache& kept, const QRect& rect, const OrderInput& input, const CardLook& look, const Clock& clock) {
    return pillOf(kept, rect, input.order, look, clock).rect;
}

namespace {

// Everything of an order's card but its frame and its count-down pill (at `pill`).
void paintOrderInside(CardPaintCache& kept, QPainter& p, const QRect& rect, const OrderCardPainter::OrderInput& in, const CardLook& look,
                      const OrderRows& rows, const OrderStatusStyle& style, const QRect& pill) {
    using Tracker = OrderCardPainter::Tracker;
    const Order& order = *in.order;
    const int x0 = kPad + kStripe;
    const int inner = rect.width() - x0 - kPad;

    // Header: icon, "#reference", the status chip and the pill.
    drawIcon(kept, p, place(rect, x0, rows.header + 2, 20, 20, look.rtl), style.icon, style.color);
    const int chipW = pillWidth(kept, style.label, look.label, false);
    // The chip ends at the card's padding, or 6 before the pill. For right-to-left the pill's
    // place is turned back into a distance from the start edge, because place() mirrors it again.
    // In a card 300 wide with a pill of 100, that distance is 186 in both directions, so a chip of
    // 60 starts at 120.
    const int chipX = (pill.isEmpty() ? rect.width() - kPad : (look.rtl ? rect.right() + 1 - pill.right() - 1 : pill.left() - rect.left()) - 6) - chipW;
    drawPill(kept, p, place(rect, chipX, rows.header + 2, chipW, 20, look.rtl), style.label, look.label, style.color, tintOf(style, look),
             {}, look.rtl);
    // The reference gets what is left between the icon and the chip: with a chip at 120 it is 120
    // - 8 - 44 = 68. A long status or pill can use it all up, and then the width is held at 0.
    const int refW = std::max(0, chipX - 8 - (x0 + 26));
    const QString ref = kept.elided(u'#' + order.referenceNumber, look.title, refW);
    drawText(kept, p, place(rect, x0 + 26, rows.header, refW, kHeader, look.rtl), bidi::ltr(ref), look.title, look.onSurface,
             look.rtl);

    // Customer.
    const int bodyLine = kept.lineOf(look.body);
    drawIcon(kept, p, place(rect, x0, rows.customer + (bodyLine - 16) / 2, 16, 16, look.rtl), QStringLiteral("user"),
                    look.muted);
    // An order without a customer keeps the icon and an empty name, since orderRows() has reserved
    // the row anyway.
    const QString name = order.customer ? order.customer->name : QString();
    drawText(kept, p, place(rect, x0 + 24, rows.customer, inner - 24, bodyLine, look.rtl),
             kept.elided(name, look.body, inner - 24), look.body, look.onSurface, look.rtl);

    // Route.
    const int smallLine = kept.lineOf(look.small);
    const double dotX = place(rect, x0 + 5, 0, 1, 1, look.rtl).left();
    const double sourceY = rect.top() + rows.source + smallLine / 2.0;
    // Half of one line, not of the whole text, so the lower dot stands beside the first line when
    // the destination takes two.
    const double destY = rect.top() + rows.destination + bodyLine / 2.0;
    // The box has whole coordinates so that it can be copied, and reaches 6 around each dot's
    // centre, where radius and half the pen need 4.75. With centres at 82 and 104 in a card at 0,
    // it runs from 76 to 110.
    const QRect route(int(std::floor(dotX)) - 6, int(std::floor(sourceY)) - 6, 12,
                      int(std::ceil(destY)) - int(std::floor(sourceY)) + 12);
    // The fractions cut off by rounding the box live on in these points, which is why the key
    // below carries them. The x of both points is the same, so one is enough.
    const QPointF from(dotX - route.left(), sourceY - route.top()), to(dotX - route.left(), destY - route.top());
    drawKept(kept, p, route,
             card_paint::KeptKey(u'r') << look.outline << style.color << from.x() << from.y() << to.y(),
             [&](QPainter& q, const QRect&) {
                 q.setPen(QPen(withAlpha(look.outline, 0.6), 1.2));
                 // The line stops 5 from each centre, just clear of the circles of radius 4.
                 q.drawLine(QPointF(from.x(), from.y() + 5), QPointF(to.x(), to.y() - 5));
                 q.setPen(QPen(look.outline, 1.5));
                 q.setBrush(Qt::NoBrush);
                 q.drawEllipse(from, 4, 4);
                 q.setPen(QPen(style.color, 1.5));
                 q.setBrush(style.color);
                 q.drawEllipse(to, 4, 4);
             });
    const QString source = order.shipping ? order.shipping->sourceText(look.arabic) : QString();
    drawText(kept, p, place(rect, x0 + 22, rows.source, inner - 22, smallLine, look.rtl),
             kept.elided(source, look.small, inner - 22), look.small, look.muted, look.rtl);
    drawText(kept, p, place(rect, x0 + 22, rows.destination, inner - 22, rows.destinationLines * bodyLine, look.rtl),
             rows.destinationText, look.strong, look.onSurface, look.rtl);

    // Sub-order tracker and rows.
    if (in.sections && !in.sections->isEmpty()) {
        const Tracker t = OrderCardPainter::trackerOf(*in.sections);
        const QString caption = look.arabic ? QStringLiteral("الطلبات الفرعية") : QStringLiteral("Sub Orders");
        const int captionW = int(kept.advanceOf(caption, look.small)) + 8;
        drawText(kept, p, place(rect, x0, rows.tracker, captionW, 20, look.rtl), caption, look.small, look.muted, look.rtl);
        const QString count = bidi::ltr(QStringLiteral("%1/%2").arg(t.done).arg(t.total));
        const int countW = int(kept.advanceOf(QStringLiteral("%1/%2").arg(t.done).arg(t.total), look.label)) + 6;
        drawText(kept, p, place(rect, rect.width() - kPad - countW, rows.tracker, countW, 20, look.rtl), count, look.label,
                 look.onSurface, look.rtl);
        // The 12 is a gap of 4 after the caption and 8 before the count. With inner 268, a caption
        // of 70 and a count of 24, the track is 162 wide.
        const int trackX = x0 + captionW + 4, trackW = std::max(10, inner - captionW - countW - 12);
        // Gaps of 3 are taken off before the rest is shared out: 162 and five sections give (162 -
        // 12) / 5 = 30. The total is at least 1 here, because empty lists were turned away above.
        const double seg = (trackW - 3.0 * (t.total - 1)) / t.total;
        for (int i = 0; i < t.total; ++i) {
            // Each start is worked out from the index, not by adding up rounded widths, so
            // rounding errors do not build up along the track.
            const QRect r = place(rect, trackX + int(i * (seg + 3)), rows.tracker + 8, std::max(2, int(seg)), 4, look.rtl);
            p.setPen(Qt::NoPen);
            // The filled segments are the number of complete sections, counted from the start; a
            // segment does not stand for the section at the same position in the list.
            p.setBrush(i < t.done ? look.primary : withAlpha(look.outline, 0.25));
            p.drawRoundedRect(QRectF(r), 2, 2);
        }
        for (int i = 0; i < t.rows; ++i) {
            const SubOrder& s = (*in.sections)[i];
            const OrderStatusStyle ss = styleOf(s.localizedStatus, look);
            const QString statusText = statusIn(s.localizedStatus, look.arabic);
            const int statusW = int(kept.advanceOf(statusText, look.small)) + 4;
            // The same step of a small line plus 2 that orderRows() counts for each section row.
            const int y = rows.sectionRows + i * (smallLine + 2);
            drawText(kept, p, place(rect, rect.width() - kPad - statusW, y, statusW, smallLine, look.rtl), statusText, look.small,
                     ss.color, look.rtl);
            const QString pickup = s.shipping ? s.shipping->pickupName(look.arabic) : QString();
            const QString row = bidi::ltr(u'#' + QString::number(s.id)) + QStringLiteral(" · ") + pickup;
            // The status keeps its full width and the rest of the row gives way: the number and
            // pickup name are shortened to what remains after a gap of 8.
            const int rowW = std::max(0, inner - statusW - 8);
            drawText(kept, p, place(rect, x0, y, rowW, smallLine, look.rtl),
                     kept.elided(row, look.small, rowW), look.small, look.onSurface, look.rtl);
        }
        if (t.more > 0)
            drawText(kept, p, place(rect, x0, rows.more, inner, smallLine, look.rtl), bidi::ltr(u'+' + QString::number(t.more)),
                     look.small, look.muted, look.rtl);
    }

    // Divider and footer.
    const int dividerY = rect.top() + rows.footer - kGap - 1;
    const int dividerW = rect.right() - kPad - (rect.left() + x0);
    // The box is one pixel larger on each side than the line, as a one-pixel pen centred on a
    // whole coordinate covers half of the pixels next to it. The line's length needs no place in
    // the key, since it follows from the box's width.
    drawKept(kept, p, QRect(rect.left() + x0 - 1, dividerY - 1, dividerW + 3, 3), card_paint::KeptKey(u'd') << look.outline,
             [&](QPainter& q, const QRect&) {
                 q.setPen(QPen(withAlpha(look.outline, 0.2), 1));
                 q.drawLine(QPoint(1, 1), QPoint(1 + dividerW, 1));
             });
    const QString method = DeliveryShippingMethodLabel::localized(ShippingMethod::fromWire(order.shippingMethod), look.arabic).trimmed();
    const int methodW = pillWidth(kept, method, look.label, true);
    drawPill(kept, p, place(rect, x0, rows.footer + 3, methodW, 20, look.rtl), method, look.label, look.primary,
             withAlpha(look.primary, 0.12), order.isOnSiteDelivery() ? QStringLiteral("map-pin") : QStringLiteral("truck"),
             look.rtl);
    const QString total = order.totalPrice.text();
    const int totalW = int(std::ceil(kept.advanceOf(total, look.title))) + 2;
    const int riyal = 14;
    // Worked out from the end edge inward: padding, the 14 wide sign, a gap of 4, then the amount.
    const QRect totalRect = place(rect, rect.width() - kPad - riyal - 4 - totalW, rows.footer, totalW, kFooter, look.rtl);
    drawText(kept, p, totalRect, bidi::ltr(total), look.title, look.onSurface, look.rtl);
    const QRect riyalRect = place(rect, rect.width() - kPad - riyal, rows.footer + (kFooter - riyal) / 2, riyal, riyal, look.rtl);
    drawIcon(kept, p, riyalRect, QStringLiteral(":/widgets/images/sar.svg"), look.onSurface, true);
}

// Each font that the card's text is drawn in has to be listed, as this list is handed to the store
// for painting pictures and for deciding whether that can happen off the thread.
QList<QFont> fontsOf(const CardLook& look) {
    return {look.title, look.body, look.strong, look.small, look.label};
}


// What a card's picture shows besides its content: the look, the size and the device.
card_paint::KeptKey pictureKey(char16_t kind, const card_paint::PictureTarget& target, const QRect& rect,
                               const CardLook& look) {
    // A look whose key was not filled in still gets a right one, at the cost of hashing it on each
    // call.
    const card_paint::Key ofLook = look.key == card_paint::Key{} ? lookKey(look) : look.key;
    card_paint::KeptKey key(kind);
    // The card's size is in the key but its position is not, so a card that only moved, for
    // instance by scrolling, finds its picture again. The resolution is there because text sized
    // in points depends on it.
    key << ofLook.a << ofLook.b << rect.width() << rect.height() << double(target.dpr) << target.dpiX << target.dpiY;
    return key;
}

void addStatus(card_paint::KeptKey& key, const LocalizedStatus& status, bool arabic) {
    const std::optional<QString> text = statusTextIn(status, arabic);
    // The two flags keep a missing value apart from an empty one, which would otherwise both add
    // an empty string.
    key << int(status.status()) << bool(status.key()) << QStringView(status.key().value_or(QString())) << bool(text)
        << QStringView(text.value_or(QString()));
}

// Whether a picture of this part of a card can be kept (over an opaque surface only).
bool keepsPicture(const QRect& part, const CardLook& look) { return !part.isEmpty() && look.surface.alpha() == 255; }

// The picture of a part of a card (in the card's coordinates) for the target, painted by `draw`.
template <class Draw>
card_paint::Picture paintPart(CardPaintCache& kept, const card_paint::PictureTarget& target, const QRect& part, const CardLook& look,
                              Draw&& draw) {
    return kept.paintPicture(target, part.size(), look.surface, fontsOf(look), [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setLayoutDirection(look.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Moves the part's corner to the picture's origin, so the drawing goes on using card
        // coordinates: the inside of a card at 0,0 starts at 13,13 and lands on 0,0.
        q.translate(-part.topLeft());
        draw(q);
    });
}

// A card's picture from the store, painted and kept when it is not there; null where the painter
// does not land on whole device pixels or the picture is too large to keep.
template <class Draw>
const card_paint::Picture* pictureOf(CardPaintCache& kept, QPainter& p, const QRect& part, const card_paint::PictureTarget& target,
                                     const card_paint::KeptKey& key, const CardLook& look, Draw&& draw) {
    // Both tests come before the lookup, so a null result costs no painting, and the caller then
    // paints directly.
    if (!keepsPicture(part, look) || !onWholePixels(p, part.topLeft())) return nullptr;
    if (const card_paint::Picture* picture = kept.keptPicture(key.key())) return picture;
    return kept.keepPicture(key.key(), paintPart(kept, target, part, look, std::forward<Draw>(draw)));
}

// The look with the fonts as this thread's painting uses them.
CardLook lookHere(CardPaintCache& kept, const CardLook& look) {
    // Works on a copy, as the look may be shared with other threads. The key stays as it was and
    // still names the look the picture was asked for.
    CardLook here = look;
    for (QFont* font : {&here.title, &here.body, &here.small, &here.label, &here.strong}) *font = kept.ownFont(*font);
    return here;
}

card_paint::KeptKey pillKey(const card_paint::PictureTarget& target, const PillPlace& pill, const CardLook& look) {
    // The reading must be set; callers test that first. The pill's colours need no entry because
    // they follow from the urgency and the look, which are both in the key.
    card_paint::KeptKey key = pictureKey(u'P', target, pill.rect, look);
    key << QStringView(pill.reading->text) << int(pill.reading->urgency);
    return key;
}

// The pill from a kept picture of what it reads now: the repaints within its second copy it.
void paintKeptPill(CardPaintCache& kept, QPainter& p, const PillPlace& pill, const CardLook& look) {
    if (pill.rect.isEmpty() || !pill.reading) return;
    const card_paint::PictureTarget target = card_paint::PictureTarget::of(*p.device());
    const card_paint::Picture* picture =
        pictureOf(kept, p, pill.rect, target, pillKey(target, pill, look), look, [&](QPainter& q) { paintPillAt(kept, q, pill, look); });
    if (picture) picture->draw(p, pill.rect.topLeft());
    else paintPillAt(kept, p, pill, look);
}

QRect insideOf(const QRect& rect) { return rect.adjusted(kFrameEdge, kFrameEdge, -kFrameEdge, -kFrameEdge); }

// The key of an order card's inside: what it shows, its state and where its pill stands.
card_paint::KeptKey orderKey(const card_paint::PictureTarget& target, const QRect& rect,
                             const OrderCardPainter::OrderInput& in, const CardLook& look, const QRect& pill) {
    card_paint::KeptKey key = pictureKey(u'O', target, rect, look);
    // The pill's place is noted relative to the card, or -1 without one, because the chip and the
    // reference are laid out around it. What the pill reads is left out on purpose: the inside's
    // picture then outlasts each tick of the clock.
    key << in.selected << (pill.isEmpty() ? -1 : pill.left() - rect.left()) << pill.width();
    // A content key passed in is taken as it is. It has to be renewed whenever the order, its
    // sections or the language change, or the old picture is found again.
    const card_paint::Key content = in.content ? *in.content : OrderCardPainter::contentKey(in, look);
    key << content.a << content.b;
    return key;
}

}  // namespace

card_paint::Key OrderCardPainter::contentKey(const OrderInput& in, const CardLook& look) {
    // The order must not be null. Whatever paintOrderInside() shows of the order or its sections
    // belongs in this key, so a new field on the card needs an entry here as well.
    const Order& order = *in.order;
    card_paint::KeptKey key(u'c');
    key << QStringView(order.referenceNumber) << QStringView(order.customer ? order.customer->name : QString())
        << QStringView(order.shipping ? order.shipping->sourceText(look.arabic) : QString())
        << QStringView(destinationOf(order, look.arabic)) << QStringView(order.shippingMethod)
        << order.isOnSiteDelivery() << QStringView(order.totalPrice.text());
    addStatus(key, order.localizedStatus, look.arabic);
    const int sections = in.sections ? int(in.sections->size()) : 0;
    key << sections;
    // Runs over all the sections, not just the three with rows, because the status of a later one
    // still changes the done count and the track.
    for (int i = 0; i < sections; ++i) {
        const SubOrder& s = (*in.sections)[i];
        key << quint64(s.id) << QStringView(s.shipping ? s.shipping->pickupName(look.arabic) : QString());
        addStatus(key, s.localizedStatus, look.arabic);
    }
    return key.key();
}

void OrderCardPainter::paint(CardPaintCache& kept, QPainter& p, const QRect& rect, const OrderInput& in, const CardLook& look,
                             const Clock& clock, bool keepPicture) {
    if (!in.order) return;
    const Order& order = *in.order;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(look.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const OrderStatusStyle style = styleOf(order.localizedStatus, look);
    const PillPlace pill = pillOf(kept, rect, in.order, look, clock);
    const QRect inside = insideOf(rect);
    // The rows are laid out only where the inside is painted.
    const auto paintInside = [&](QPainter& q) {
        paintOrderInside(kept, q, rect, in, look, orderRows(kept, in, rect.width(), look), style, pill.rect);
    };
    const card_paint::Picture* picture = nullptr;
    if (keepPicture && p.device()) {
        const card_paint::PictureTarget target = card_paint::PictureTarget::of(*p.device());
        picture = pictureOf(kept, p, inside, target, orderKey(target, rect, in, look, pill.rect), look, paintInside);
    }
    // The order matters from here on: the frame fills the card with the surface, the inside goes
    // over it, and the pill goes into the room the inside left.
    drawFrame(kept, p, rect, style.color, in.selected, look);
    if (picture) picture->draw(p, inside.topLeft(), true);
    else paintInside(p);
    if (keepPicture) paintKeptPill(kept, p, pill, look);
    else paintPillAt(kept, p, pill, look);
    p.restore();
}

std::shared_ptr<const OrderCardPainter::AheadContext> OrderCardPainter::AheadContext::of(
    CardPaintCache& kept, const CardLook& look, const card_paint::PictureTarget& target, std::shared_ptr<const void> owner) {
    // These are the cases in which paint() would not take up a kept picture, so making one ahead
    // would be wasted work. The null result makes picturesAhead() return an empty list.
    if (look.surface.alpha() != 255 || target.dpr != std::round(target.dpr) ||
        !kept.paintsOffThread(target, fontsOf(look)))
        return nullptr;
    return std::make_shared<const AheadContext>(AheadContext{look, target, std::move(owner)});
}

QList<card_paint::AheadPicture> OrderCardPainter::picturesAhead(CardPaintCache& kept, const QRect& rect, const OrderInput& in,
                                                                const std::shared_ptr<const AheadContext>& context,
                                                                const Clock& clock) {
    const QRect inside = insideOf(rect);
    if (!context || !in.order || inside.isEmpty()) return {};
    const CardLook& look = context->look;
    const card_paint::PictureTarget& target = context->target;
    OrderInput input = in;
    input.content = nullptr;  // the key is made here
    // An owner given by the caller must keep alive what the input points to until the jobs are
    // done, since the input's pointers are then used as they are.
    std::shared_ptr<const void> owner = context->owner;
    if (!owner) {  // what the painting reads, its own (it runs on another thread)
        struct Owned {
            Order order;
            QList<SubOrder> sections;
        };
        auto owned = std::make_shared<const Owned>(Owned{*in.order, in.sections ? *in.sections : QList<SubOrder>()});
        // Points the input at the copies. A missing list of sections stays null, and moving the
        // shared pointer below does not move the objects, so these addresses stay good while the
        // job holds the owner.
        input = {&owned->order, in.sections ? &owned->sections : nullptr, in.selected};
        owner = std::move(owned);
    }
    const PillPlace pill = pillOf(kept, rect, in.order, look, clock);
    QList<card_paint::AheadPicture> out;
    // The key is made now from the caller's input, while the painting waits. The job captures
    // values and shared pointers instead of the local references, which are gone by the time it
    // runs, and it uses the worker's cache, not this one.
    out.append({orderKey(target, rect, in, look, pill.rect).key(), [owner, context, input, rect, inside, pill = pill.rect](CardPaintCache& worker) {
                    const CardLook look = lookHere(worker, context->look);
                    const OrderRows rows = orderRows(worker, input, rect.width(), look);
                    const OrderStatusStyle style = styleOf(input.order->localizedStatus, look);
                    return paintPart(worker, context->target, inside, look,
                                     [&](QPainter& q) { paintOrderInside(worker, q, rect, input, look, rows, style, pill); });
                }});
    // This job needs no owner, as the pill carries its own text and urgency. If the reading has
    // changed by the time of painting, the key differs and this picture is simply not found.
    if (keepsPicture(pill.rect, look) && pill.reading)
        out.append({pillKey(target, pill, look).key(), [context, pill](CardPaintCache& worker) {
                        const CardLook look = lookHere(worker, context->look);
                        return paintPart(worker, context->target, pill.rect, look, [&](QPainter& q) { paintPillAt(worker, q, pill, look); });
                    }});
    return out;
}

void OrderCardPainter::paintPill(CardPaintCache& kept, QPainter& p, const QRect& rect, const OrderInput& in, const CardLook& look,
                                 const Clock& clock) {
    // Repaints the pill alone, without frame or rows, and without keeping a picture of it.
    paintPillAt(kept, p, pillOf(kept, rect, in.order, look, clock), look);
}

CardHit OrderCardPainter::hit(const QRect& rect, const OrderInput& input, const QPoint& point) {
    if (!input.order || !rect.contains(point)) return {};
    return {CardHit::Kind::card, 0};
}

// Gives the texts in the order in which the card shows them, in full length and without the
// direction marks used for painting. A missing customer or address leaves an empty string in the
// list, while a pill without a reading adds nothing.
QStringList OrderCardPainter::texts(const OrderInput& in, const CardLook& look, const Clock& clock) {
    QStringList out;
    if (!in.order) return out;
    const Order& o = *in.order;
    const OrderStatusStyle style = styleOf(o.localizedStatus, look);
    out << u'#' + o.referenceNumber << style.label;
    if (showsPill(o))
        if (const auto r = timerPillReading(*o.deliveryPeriod, clock, look.arabic)) out << r->text;
    out << (o.customer ? o.customer->name : QString());
    out << (o.shipping ? o.shipping->sourceText(look.arabic) : QString()) << destinationOf(o, look.arabic);
    if (in.sections && !in.sections->isEmpty()) {
        const Tracker t = trackerOf(*in.sections);
        out << (look.arabic ? QStringLiteral("الطلبات الفرعية") : QStringLiteral("Sub Orders"))
            << QStringLiteral("%1/%2").arg(t.done).arg(t.total);
        for (int i = 0; i < t.rows; ++i) {
            const SubOrder& s = (*in.sections)[i];
            out << u'#' + QString::number(s.id) + QStringLiteral(" · ") + (s.shipping ? s.shipping->pickupName(look.arabic) : QString())
                << statusIn(s.localizedStatus, look.arabic);
        }
        if (t.more > 0) out << u'+' + QString::number(t.more);
    }
    out << DeliveryShippingMethodLabel::localized(ShippingMethod::fromWire(o.shippingMethod), look.arabic).trimmed()
        << o.totalPrice.text();
    return out;
}

namespace {

// The sum follows the steps of paintGroupInside() for one sub-order: 58 of fixed distances, two
// small lines and one body line. With lines of 16 and 20 that makes 110. A row added to the
// painting has to be added here too, or hit() and the sub-cards below will be off.
int subCardHeight(CardPaintCache& kept, const CardLook& look) { return 10 + kSubHeader + 6 + kept.lineOf(look.small) + 4 + kept.lineOf(look.body) + 6 + kept.lineOf(look.small) + 10; }
int groupHeaderHeight() { return kPad + 40 + 8; }

}  // namespace

int OrderCardPainter::height(CardPaintCache& kept, const GroupInput& in, int, const CardLook& look) {
    if (!in.group) return 0;
    // A header of 62, the sub-cards and a foot of 6: three sub-cards of 110 make 398. The width
    // plays no part, because the group's texts are shortened, not wrapped.
    return groupHeaderHeight() + int(in.group->subOrders.size()) * subCardHeight(kept, look) + 6;
}

namespace {

// One pixel is left free on either side for the frame's outline.
QRect subCardArea(const QRect& rect, int y, int height) { return QRect(rect.left() + 1, rect.top() + y, rect.width() - 2, height); }

// The sub-cards' backs (a selected one's tint) and status stripes, which reach the card's edges.
void paintSubCardBacks(CardPaintCache& kept, QPainter& p, const QRect& rect, const OrderCardPainter::GroupInput& in, const CardLook& look) {
    // Kept apart from the rest of the inside because the tint and the stripes run into the outer
    // 13 pixels, which the kept picture does not hold. paint() therefore calls this by itself when
    // it uses a picture.
    const int sub = subCardHeight(kept, look);
    int y = groupHeaderHeight();
    for (const SubOrder& s : in.group->subOrders) {
        const QRect area = subCardArea(rect, y, sub);
        if (in.selectedSubOrderId && *in.selectedSubOrderId == s.id) p.fillRect(area, withAlpha(look.primary, 0.08));
        p.fillRect(look.rtl ? QRect(area.right() + 1 - kStripe, area.top() + 6, kStripe, sub - 12)
                            : QRect(area.left(), area.top() + 6, kStripe, sub - 12),
                   styleOf(s.localizedStatus, look).color);
        y += sub;
    }
}

void paintGroupFrame(QPainter& q, const QRect& card, const CardLook& look) {
    QPainterPath path;
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    q.setPen(QPen(withAlpha(look.outline, 0.35), 1));
    q.setBrush(look.surface);
    q.drawPath(path);
}

// Everything of a group's card but its frame.
void paintGroupInside(CardPaintCache& kept, QPainter& p, const QRect& rect, const OrderCardPainter::GroupInput& in, const CardLook& look) {
    const SubGroup& g = *in.group;
    // A group without sub-orders takes the look's primary colour for its tile and label instead of
    // orange.
    const QColor accent = g.subOrders.isEmpty() ? look.primary : kOrange;
    // The backs go first so that texts and icons lie on top of the selected one's tint.
    paintSubCardBacks(kept, p, rect, in, look);
    // Header: parcel tile, "#reference", "Sub-Order · n Sub Orders".
    const QRect tile = place(rect, kPad, kPad, 40, 40, look.rtl);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(accent, 0.14));
    p.drawRoundedRect(QRectF(tile), 10, 10);
    drawIcon(kept, p, tile.adjusted(10, 10, -10, -10), QStringLiteral("package"), accent);
    const int x = kPad + 50, w = rect.width() - x - kPad;
    drawText(kept, p, place(rect, x, kPad, w, 20, look.rtl),
             bidi::ltr(kept.elided(u'#' + g.referenceNumber, look.title, w)), look.title,
             look.onSurface, look.rtl);
    const QString kind = DeliveryShippingMethodLabel::localized(ShippingMethod::subOrder, look.arabic);
    const QString count = countText(g.subOrders.size(), count_nouns::subOrders, look.arabic);
    const int kindW = int(kept.advanceOf(kind, look.small)) + 4;
    drawText(kept, p, place(rect, x, kPad + 20, kindW, 20, look.rtl), kind, look.small, accent, look.rtl);
    p.setPen(Qt::NoPen);
    p.setBrush(look.muted);
    p.drawEllipse(QRectF(place(rect, x + kindW + 4, kPad + 28, 4, 4, look.rtl)));
    // The count starts 14 after the kind: 4 to the dot, 4 for the dot and 6 behind it. When the
    // kind fills the line the width is held at 0.
    drawText(kept, p, place(rect, x + kindW + 14, kPad + 20, std::max(0, w - kindW - 14), 20, look.rtl), count, look.small,
             look.muted, look.rtl);

    // One sub-card per sub-order.
    int y = groupHeaderHeight();
    const int sub = subCardHeight(kept, look);
    // Both the index and the offset advance here, so each sub-card starts where
    // paintSubCardBacks() has put its back.
    for (int i = 0; i < g.subOrders.size(); ++i, y += sub) {
        const SubOrder& s = g.subOrders[i];
        const OrderStatusStyle style = styleOf(s.localizedStatus, look);
        const QRect area = subCardArea(rect, y, sub);
        const int sx = kPad + kStripe;
        const int inner = rect.width() - sx - kPad;
        // Runs down the card from its top edge; the steps added to it below are the ones
        // subCardHeight() sums up.
        int row = y + 10;
        // Trailing icon by status: complete, ready for pick-up (to scan), processing, else the style's.
        QString trailing = style.icon;
        if (s.wireStatus() == OrderStatus::complete) trailing = QStringLiteral("circle-check");
        else if (s.wireStatus() == OrderStatus::readyForPickup) trailing = QStringLiteral("qrcode");
        else if (s.wireStatus() == OrderStatus::processing) trailing = QStringLiteral("history");
        const QRect badge = place(rect, rect.width() - kPad - 22, row, 22, 22, look.rtl);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(style.color, 0.14));
        p.drawEllipse(QRectF(badge));
        drawIcon(kept, p, badge.adjusted(4, 4, -4, -4), trailing, style.color);
        const int chipW = pillWidth(kept, style.label, look.label, false);
        // Counted from the end edge: padding, the badge of 22, a gap of 6, then the chip. In a
        // card 300 wide a chip of 60 starts at 198, which leaves the title 198 - 18 - 8 = 172.
        const int chipX = rect.width() - kPad - 22 - 6 - chipW;
        drawPill(kept, p, place(rect, chipX, row + 1, chipW, 20, look.rtl), style.label, look.label, style.color, tintOf(style, look), {},
                 look.rtl);
        const QString title = kind + u' ' + bidi::ltr(u'#' + QString::number(s.id));
        const int titleW = std::max(0, chipX - sx - 8);
        drawText(kept, p, place(rect, sx, row, titleW, kSubHeader, look.rtl),
                 kept.elided(title, look.title, titleW), look.title, look.onSurface, look.rtl);
        row += kSubHeader + 6;
        const QString source = s.shipping ? s.shipping->sourceText(look.arabic) : QString();
        const QString dest = s.shipping ? s.shipping->destText(look.arabic, false, true) : QString();
        const int smallLine = kept.lineOf(look.small), bodyLine = kept.lineOf(look.body);
        const double dotX = place(rect, sx + 5, 0, 1, 1, look.rtl).left();
        p.setPen(QPen(withAlpha(look.outline, 0.6), 1.2));
        // With lines of 16 and 20 the centres lie 8 and 30 below the row, and the line runs from
        // 13 to 25, again 5 clear of each.
        p.drawLine(QPointF(dotX, rect.top() + row + smallLine / 2.0 + 5), QPointF(dotX, rect.top() + row + smallLine + 4 + bodyLine / 2.0 - 5));
        p.setPen(QPen(look.outline, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(dotX, rect.top() + row + smallLine / 2.0), 4, 4);
        p.setPen(QPen(style.color, 1.5));
        p.setBrush(style.color);
        p.drawEllipse(QPointF(dotX, rect.top() + row + smallLine + 4 + bodyLine / 2.0), 4, 4);
        drawText(kept, p, place(rect, sx + 22, row, inner - 22, smallLine, look.rtl),
                 kept.elided(source, look.small, inner - 22), look.small, look.muted, look.rtl);
        row += smallLine + 4;
        drawText(kept, p, place(rect, sx + 22, row, inner - 22, bodyLine, look.rtl),
                 kept.elided(dest, look.body, inner - 22), look.body, look.onSurface, look.rtl);
        row += bodyLine + 6;
        drawIcon(kept, p, place(rect, sx, row, 14, 14, look.rtl), QStringLiteral("package"), look.muted);
        const QString items = countText(s.items.size(), count_nouns::items, look.arabic);
        drawText(kept, p, place(rect, sx + 20, row, inner - 20, smallLine, look.rtl), items, look.small, look.muted, look.rtl);
        // A line goes between sub-cards but not after the last one, where the card's own edge
        // follows.
        if (i + 1 < g.subOrders.size()) {
            p.setPen(QPen(withAlpha(look.outline, 0.2), 1));
            p.drawLine(QPoint(rect.left() + sx, area.bottom()), QPoint(rect.right() - kPad, area.bottom()));
        }
    }
}

// The key of a group card's inside: what it shows and which of its sub-orders is selected.
card_paint::KeptKey groupKey(const card_paint::PictureTarget& target, const QRect& rect,
                             const OrderCardPainter::GroupInput& in, const CardLook& look) {
    card_paint::KeptKey key = pictureKey(u'G', target, rect, look);
    const SubGroup& g = *in.group;
    key << QStringView(g.referenceNumber) << int(g.subOrders.size());
    bool selectedHere = false;
    for (const SubOrder& s : g.subOrders) {
        // A selection counts only when the sub-order is in this group. Selecting one elsewhere
        // then leaves this card's key, and so its picture, as it was.
        selectedHere = selectedHere || (in.selectedSubOrderId && *in.selectedSubOrderId == s.id);
        // Of the items only their number is shown, so only that goes into the key.
        key << quint64(s.id) << int(s.items.size())
            << QStringView(s.shipping ? s.shipping->sourceText(look.arabic) : QString())
            << QStringView(s.shipping ? s.shipping->destText(look.arabic, false, true) : QString());
        addStatus(key, s.localizedStatus, look.arabic);
    }
    // The flag tells no selection apart from a selected sub-order whose id is 0.
    key << quint64(selectedHere ? *in.selectedSubOrderId : 0) << selectedHere;
    return key;
}

}  // namespace

QList<card_paint::AheadPicture> OrderCardPainter::picturesAhead(const QRect& rect, const GroupInput& in,
                                                                const std::shared_ptr<const AheadContext>& context) {
    const QRect inside = insideOf(rect);
    if (!context || !in.group || inside.isEmpty()) return {};
    // As for an order, the job works on a copy of the group unless an owner already keeps it
    // alive. Only one picture is made, since a group has no count-down pill.
    GroupInput input = in;
    std::shared_ptr<const void> owner = context->owner;
    if (!owner) {
        auto owned = std::make_shared<const SubGroup>(*in.group);
        input.group = owned.get();
        owner = std::move(owned);
    }
    return {{groupKey(context->target, rect, in, context->look).key(), [owner, context, input, rect, inside](CardPaintCache& worker) {
                 const CardLook look = lookHere(worker, context->look);
                 return paintPart(worker, context->target, inside, look, [&](QPainter& q) { paintGroupInside(worker, q, rect, input, look); });
             }}};
}

void OrderCardPainter::paint(CardPaintCache& kept, QPainter& p, const QRect& rect, const GroupInput& in, const CardLook& look, bool keepPicture) {
    if (!in.group) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(look.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QRect inside = insideOf(rect);
    const card_paint::Picture* picture = nullptr;
    if (keepPicture && p.device()) {
        const card_paint::PictureTarget target = card_paint::PictureTarget::of(*p.device());
        picture = pictureOf(kept, p, inside, target, groupKey(target, rect, in, look), look,
                            [&](QPainter& q) { paintGroupInside(kept, q, rect, in, look); });
    }
    if (picture) {
        // The frame's edges as the frame paints them (a kept image blended over what lies behind
        // would round its edge pixels differently), each band clipped so only it is filled.
        const int e = kFrameEdge;
        // The side bands leave out the height of the upper and lower ones, so the corners are not
        // painted twice, which would thicken their blended edge. A card of 300 by 398 gives two
        // bands of 300 by 13 and two of 13 by 372.
        const QRect bands[] = {QRect(rect.left(), rect.top(), rect.width(), e),
                               QRect(rect.left(), rect.bottom() + 1 - e, rect.width(), e),
                               QRect(rect.left(), rect.top() + e, e, rect.height() - 2 * e),
                               QRect(rect.right() + 1 - e, rect.top() + e, e, rect.height() - 2 * e)};
        for (const QRect& band : bands) {
            p.save();
            // Intersecting keeps a clip the caller has already set, for example when only part of
            // the list is repainted.
            p.setClipRect(band, Qt::IntersectClip);
            paintGroupFrame(p, rect, look);
            p.restore();
        }
        // Drawn before the picture, so that the picture covers the middle and the tint and stripes
        // remain visible in the bands.
        paintSubCardBacks(kept, p, rect, in, look);
        picture->draw(p, inside.topLeft());
    } else {
        paintGroupFrame(p, rect, look);
        paintGroupInside(kept, p, rect, in, look);
    }
    p.restore();
}

CardHit OrderCardPainter::hit(CardPaintCache& kept, const QRect& rect, const GroupInput& in, const QPoint& point, const CardLook& look) {
    if (!in.group || !rect.contains(point)) return {};
    const int y = point.y() - rect.top();
    if (y < groupHeaderHeight()) return in.headerTappable ? CardHit{CardHit::Kind::header, 0} : CardHit{};
    // With sub-cards of 110, a point 200 below the top gives (200 - 62) / 110 = 1, the second
    // sub-order. The look must be the one the card was painted with, as the height comes from its
    // fonts.
    const int index = (y - groupHeaderHeight()) / subCardHeight(kept, look);
    // The foot below the last sub-card belongs to none: with three of them, 395 gives index 3 and
    // no hit.
    if (index < 0 || index >= in.group->subOrders.size()) return {};
    return {CardHit::Kind::subOrder, in.group->subOrders[index].id};
}

QStringList OrderCardPainter::texts(const GroupInput& in, const CardLook& look) {
    QStringList out;
    if (!in.group) return out;
    const QString kind = DeliveryShippingMethodLabel::localized(ShippingMethod::subOrder, look.arabic);
    out << u'#' + in.group->referenceNumber << kind
        << countText(in.group->subOrders.size(), count_nouns::subOrders, look.arabic);
    for (const SubOrder& s : in.group->subOrders) {
        // Source and destination are not listed here, although the card shows them; each sub-order
        // adds its title, its status label and its item count.
        out << kind + QStringLiteral(" #") + QString::number(s.id) << styleOf(s.localizedStatus, look).label
            << countText(s.items.size(), count_nouns::items, look.arabic);
    }
    return out;
}

}  // namespace delivery
