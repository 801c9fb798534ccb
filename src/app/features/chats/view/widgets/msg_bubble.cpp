/*
 * Measures, draws and hit-tests one row of the message list. The layout method turns a row and its
 * rectangle into the places of name, time, bubble, mark, status line and link; sizeHint takes the
 * height from it, paint draws into it and editorEvent tests clicks against it, so the three agree
 * as long as they work with the same width. Nothing is cached: the geometry and the broken text
 * are worked out anew on each call. The status texts are measured as well, so setTexts has to come
 * before the rows are drawn for those words to show.
 */
#include "features/chats/view/widgets/msg_bubble.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>
#include <memory>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

constexpr double kPadding = 10;
// Room for the mark, which is 18 wide, and 2 between it and the text.
constexpr double kMarkRoom = 20;
constexpr double kRowGap = 7;
constexpr double kLineHeight = 1.7;

// Null for an invalid index or for an index of another model class, such as a proxy; sizeHint then
// gives no size and paint draws nothing.
const ChatMessagesModel* modelOf(const QModelIndex& index) {
    return dynamic_cast<const ChatMessagesModel*>(index.model());
}

QFont fontOf(const QWidget* w, TextRole role, int weight = 0) { return ctx::font(w, role, weight); }

// Comments stand 7 apart; the local messages below them form one block, 1.5 % of the screen
// height between two of them.
double gapAbove(const MessageRow& row, const QWidget* w) {
    if (row.kind != MessageRow::Kind::local) return kRowGap;
    // The first local message adds nothing, since a comment above it has left its own gap below.
    // On a screen 1000 high each further one adds 15.
    return row.followsLocal ? 0.015 * ctx::deviceSizeHeight(w) : 0.0;
}
// A local message leaves nothing below, because the next one brings the gap above itself and the
// space would count twice.
double gapBelow(const MessageRow& row) { return row.kind == MessageRow::Kind::local ? 0.0 : kRowGap; }

// The bubble's text broken into lines 1.7 times the text size apart, each line centred in its step.
struct BubbleText {
    // A QTextLayout cannot be copied, so it is held by pointer and the struct can only be moved.
    std::unique_ptr<QTextLayout> layout;
    double width = 0;
    double height = 0;
};

// A message reads in the direction of its first strong letter, whatever the page's: an English
// message on an Arabic page keeps its full stop at its end. Without letters, the page's direction.
Qt::LayoutDirection directionOf(const QString& text, Qt::LayoutDirection page) {
    for (const QChar c : text) {
        // Digits, spaces and punctuation decide nothing, so an Arabic message that opens with a
        // number still reads right to left.
        switch (c.direction()) {
            case QChar::DirL: return Qt::LeftToRight;
            case QChar::DirR:
            case QChar::DirAL: return Qt::RightToLeft;
            default: break;
        }
    }
    return page;
}

BubbleText bubbleText(const QWidget* w, const QString& text, double maxWidth) {
    BubbleText out;
    const QFont font = fontOf(w, TextRole::bodyMedium);
    const QFontMetricsF fm(font);
    // Text of size 14 gives 23.8, rounded up to 24; a font whose own lines are taller keeps its
    // height, so lines never overlap.
    const double step = std::max(fm.height(), std::ceil(ctx::textStyle(w, TextRole::bodyMedium).size * kLineHeight));
    out.layout = std::make_unique<QTextLayout>(text, font);
    // The lines are laid out at the full wrap width, but the bubble shrinks to the widest text.
    // Left alignment keeps each line starting at 0, inside that narrower bubble, for right-to-left
    // text too.
    QTextOption option(Qt::AlignLeft);
    // A long word or link without spaces breaks in the middle instead of running out of the
    // bubble.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(directionOf(text, w ? w->layoutDirection() : Qt::LeftToRight));
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, i * step + (step - line.height()) / 2));
        out.width = std::max(out.width, line.naturalTextWidth());
        out.height = (i + 1) * step;
    }
    out.layout->endLayout();
    // Text that yields no line height still takes one step, so the bubble does not shrink to its
    // padding.
    if (out.height <= 0) out.height = step;
    return out;
}

}  // namespace

MsgBubble::MsgBubble(std::function<void(const QString&)> onResend, QObject* parent)
    : QStyledItemDelegate(parent), onResend_(std::move(onResend)) {}

// Works from the top down, y being the next free position. A part the row lacks keeps its null
// rectangle, which is how the callers know not to draw or count it.
MsgBubble::Geometry MsgBubble::layout(const QRect& rect, const MessageRow& row, const QWidget* widget) const {
    Geometry g;
    const double width = rect.width();
    double y = rect.top() + gapAbove(row, widget);
    const QFontMetricsF small(fontOf(widget, TextRole::labelSmall));
    const QFontMetricsF name(fontOf(widget, TextRole::labelMedium, 600));
    const double side = 12;
    if (!row.isMine && !row.senderName.isEmpty()) {
        g.name = QRectF(rect.left() + side, y, width - 2 * side, name.height());
        y += name.height() + 2;
    }
    const double timeWidth = small.horizontalAdvance(row.time) + 2;
    g.time = QRectF(row.isMine ? rect.right() - side - timeWidth : rect.left() + side, y, timeWidth, small.height());
    y += small.height() + 2;
    const bool marked = row.delivered || row.sent;
    // The bubble keeps a gap of 5.5 % of the screen width at its end side.
    const double endGap = 0.055 * ctx::deviceSizeWidth(widget);
    // In a row 400 wide on a screen 1000 wide this is min(280, 333) = 280, leaving 240 for the
    // text with a mark and 260 without. The floor of 80 keeps the text width positive in a very
    // narrow row.
    const double maxBubble = std::max(80.0, std::min(0.7 * width, width - side - endGap));
    const double maxText = maxBubble - 2 * kPadding - (marked ? kMarkRoom : 0);
    const BubbleText text = bubbleText(widget, row.text, maxText);
    // A one-letter message still gets a bubble 44 wide, enough for both rounded corners and the
    // tail's 12.
    const double textWidth = std::max(std::ceil(text.width), 24.0);
    const double bubbleWidth = textWidth + 2 * kPadding + (marked ? kMarkRoom : 0);
    const double bubbleHeight = text.height + 2 * kPadding;
    const double left = row.isMine ? rect.right() - side - bubbleWidth : rect.left() + side;
    g.bubble = QRectF(left, y, bubbleWidth, bubbleHeight);
    g.text = QRectF(left + kPadding, y + kPadding, textWidth, bubbleHeight - 2 * kPadding);
    g.wrapWidth = maxText;
    if (marked) g.mark = QRectF(g.bubble.right() - kPadding - 18, g.bubble.bottom() - 4 - 18, 18, 18);
    y += bubbleHeight + 2;
    // Sending wins over an earlier failure: while a message is on its way there is no error and no
    // link.
    if (row.isSending || row.failure) {
        const QFontMetricsF status(fontOf(widget, TextRole::labelSmall));
        const QString shown = row.isSending ? texts_.sending : texts_.errorText;
        const double shownWidth = status.horizontalAdvance(shown) + 2;
        const double linkWidth = row.isSending ? 0 : status.horizontalAdvance(texts_.resend) + 2;
        // Set from the right edge: a text 60 wide and a link 40 wide take 106, so the link starts
        // 6 after the text.
        const double total = shownWidth + (linkWidth > 0 ? 6 + linkWidth : 0);
        const double right = rect.right() - side;
        g.status = QRectF(right - total, y, shownWidth, status.height());
        if (linkWidth > 0) g.resend = QRectF(right - linkWidth, y, linkWidth, status.height());
        y += status.height() + 2;
    }
    return g;
}

QSize MsgBubble::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ChatMessagesModel* model = modelOf(index);
    if (!model) return {};
    const MessageRow& row = model->row(index.row());
    if (row.kind == MessageRow::Kind::more) return QSize(option.rect.width(), 24 + 24);
    const QWidget* widget = option.widget;
    // Measured at the viewport's width rather than the widget's, since the rows are laid out
    // there; another width would break the text elsewhere and give the wrong height.
    const int width = widget ? dynamic_cast<const QAbstractItemView*>(widget)
                                   ? static_cast<const QAbstractItemView*>(widget)->viewport()->width()
                                   : widget->width()
                             : option.rect.width();
    // The rectangle starts at 0, so the lowest bottom edge found is also the row's height.
    const Geometry g = layout(QRect(0, 0, std::max(width, 200), 0), row, widget);
    const double bottom = std::max(g.bubble.bottom(), g.status.isNull() ? 0.0 : g.status.bottom());
    return QSize(width, int(std::ceil(bottom + gapBelow(row))));
}

void MsgBubble::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ChatMessagesModel* model = modelOf(index);
    if (!model) return;
    const MessageRow& row = model->row(index.row());
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (row.kind == MessageRow::Kind::more) {
        const QRectF dot(option.rect.center().x() - 8, option.rect.center().y() - 8, 16, 16);
        p->setPen(QPen(scheme.primary, 2));
        // Qt counts arc angles in sixteenths of a degree: three quarters of a circle.
        p->drawArc(dot, 0, 270 * 16);
        p->restore();
        return;
    }
    const Geometry g = layout(option.rect, row, w);
    if (!g.name.isNull()) {
        // The font has to be set before the name is shortened, as the shortening measures with the
        // painter's font.
        p->setFont(fontOf(w, TextRole::labelMedium, 600));
        p->setPen(scheme.secondary);
        p->drawText(g.name, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    bidi::elided(row.senderName, p->font(), g.name.width()));
    }
    p->setFont(fontOf(w, TextRole::labelSmall));
    p->setPen(scheme.primaryFixedDim.isValid() ? scheme.primaryFixedDim : scheme.primary);
    p->drawText(g.time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.time);
    // The bubble, its tail at the top corner of its side.
    // Others' blue-grey would glare in the dark theme: it takes the raised surface there.
    const bool dark = ctx::isDark(w);
    const QColor others = dark ? scheme.surfaceContainerHighest : QColor(0xFFECEFF1);
    const QColor fill = row.isMine ? QColor(0xFF2196F3) : others;
    QPainterPath path;
    path.addRoundedRect(g.bubble, 10, 10);
    QPainterPath tail;
    if (row.isMine) {
        tail.moveTo(g.bubble.right() - 12, g.bubble.top());
        tail.lineTo(g.bubble.right() + 6, g.bubble.top());
        tail.lineTo(g.bubble.right(), g.bubble.top() + 12);
    } else {
        tail.moveTo(g.bubble.left() + 12, g.bubble.top());
        tail.lineTo(g.bubble.left() - 6, g.bubble.top());
        tail.lineTo(g.bubble.left(), g.bubble.top() + 12);
    }
    // The two are united first: as separate overlapping outlines in one path, the default odd-even
    // fill would leave their overlap empty.
    p->fillPath(path.united(tail), fill);
    p->setFont(fontOf(w, TextRole::bodyMedium));
    const QColor othersText = dark ? scheme.onSurface : (scheme.scrim.isValid() ? scheme.scrim : QColor(Qt::black));
    p->setPen(row.isMine ? QColor(Qt::white) : othersText);
    // Broken again at the width layout used, so the lines match the measured bubble. The text
    // takes the pen set just above.
    bubbleText(w, row.text, g.wrapWidth).layout->draw(p, g.text.topLeft());
    if (!g.mark.isNull())
        KitIcons::paint(*p, g.mark, row.delivered ? QStringLiteral("checks") : QStringLiteral("check"),
                        row.isMine ? QColor(Qt::white) : scheme.primary);
    if (!g.status.isNull()) {
        p->setFont(fontOf(w, TextRole::labelSmall));
        p->setPen(row.isSending ? scheme.outline : scheme.error);
        p->drawText(g.status, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    row.isSending ? texts_.sending : texts_.errorText);
        if (!g.resend.isNull()) {
            QFont link = fontOf(w, TextRole::labelSmall, 600);
            link.setUnderline(true);
            p->setFont(link);
            p->setPen(scheme.primary);
            p->drawText(g.resend, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts_.resend);
        }
    }
    p->restore();
}

bool MsgBubble::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const ChatMessagesModel* messages = dynamic_cast<const ChatMessagesModel*>(model);
    if (!messages) return false;
    const MessageRow& row = messages->row(index.row());
    // Only a failed message that is not being sent again has a link to hit.
    if (!row.failure || row.isSending) return false;
    const Geometry g = layout(option.rect, row, option.widget);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The link's area is widened by 4 on each side, which makes the small text easier to hit.
    if (g.resend.adjusted(-4, -4, 4, 4).contains(mouse->position()) && onResend_) {
        onResend_(row.localId);
        return true;
    }
    return false;
}
