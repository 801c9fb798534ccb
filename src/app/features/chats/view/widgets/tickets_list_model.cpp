/*
 * Feeds the tickets list to a view and paints its rows. setTickets stores the tickets and the flag
 * that adds a spinner row after them. The delegate reads the whole ticket through tickets(), not
 * through data(), which serves just the title and the id. sizeHint and paint both test isSpinner
 * before anything else, and they share fonts and offsets, so a change to one needs the same change
 * in the other.
 */
#include "features/chats/view/widgets/tickets_list_model.h"

#include <QPainter>
#include <QPainterPath>

#include "features/chats/view/widgets/status_chip.h"
#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/domain/entities/ticket_labels.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

// An equal list with an equal flag returns early, because a reset makes the view drop its
// selection and lay out its rows again.
void TicketsListModel::setTickets(const TicketList& tickets, bool hasMore) {
    if (tickets == tickets_ && hasMore == hasMore_) return;
    beginResetModel();
    tickets_ = tickets;
    hasMore_ = hasMore;
    endResetModel();
}

QVariant TicketsListModel::data(const QModelIndex& index, int role) const {
    // The spinner row has no ticket behind it: with 20 tickets and more pages, row 20 is valid for
    // the view but past the end of tickets_.
    if (!index.isValid() || isSpinner(index.row())) return {};
    const Ticket& t = tickets_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return t.title;
    if (role == Qt::UserRole) return t.id;
    return {};
}

QSize TicketTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast needs the view to sit directly on a TicketsListModel; a proxy model in between
    // would make it invalid.
    const auto* model = static_cast<const TicketsListModel*>(index.model());
    if (model->isSpinner(index.row())) return QSize(option.rect.width(), 40);
    const QFontMetrics title(ctx::font(option.widget, TextRole::titleSmall));
    const QFontMetrics small(ctx::font(option.widget, TextRole::bodySmall));
    // Matches the text column in paint: 10 above, the title, 1, two small lines, and 11 left
    // below. Heights of 20 and 16 give 20 + 32 + 22 = 74.
    return QSize(option.rect.width(), title.height() + 2 * small.height() + 22);
}

void TicketTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const TicketsListModel*>(index.model());
    const QWidget* w = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(w);
    // The view shares one painter between rows, so both exits, the spinner's included, must
    // restore it.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (model->isSpinner(index.row())) {
        p->setPen(QPen(scheme.primary, 2.5));
        // Qt counts arc angles in sixteenths of a degree: this starts at 30 degrees and spans 280,
        // leaving a gap of 80.
        p->drawArc(QRectF(r.center().x() - 9, r.center().y() - 9, 18, 18), 30 * 16, 280 * 16);
        p->restore();
        return;
    }
    const Ticket& t = model->tickets()[index.row()];
    const bool rtl = option.direction == Qt::RightToLeft;
    const int pad = 10;
    // A thin divider under each row.
    QColor divider = scheme.outlineVariant;
    p->fillRect(QRectF(r.left() + pad, r.bottom(), r.width() - 2 * pad, 0.5), divider);
    // The avatar and the unread badge.
    const int avatar = 40;
    const QRect circle(rtl ? r.right() - pad - avatar : r.left() + pad, r.center().y() - avatar / 2, avatar, avatar);
    p->setPen(Qt::NoPen);
    p->setBrush(scheme.secondaryContainer.isValid() ? scheme.secondaryContainer : scheme.secondary);
    p->drawEllipse(circle);
    KitIcons::paint(*p, QRectF(circle).adjusted(10, 10, -10, -10), QStringLiteral("ticket"), scheme.secondary);
    if (t.unreadComments != 0) {
        const QString count = QString::number(t.unreadComments);
        QFont badgeFont = ctx::font(w, TextRole::labelSmall, 700);
        p->setFont(badgeFont);
        // The width never drops below the height of 18, so a short count gets a circle and a long
        // one a pill: a text 7 wide gives 18, one 21 wide gives 29.
        const int bw = std::max(18, QFontMetrics(badgeFont).horizontalAdvance(count) + 8);
        const QRect badge(rtl ? circle.left() - 4 : circle.right() - bw + 4, circle.top() - 4, bw, 18);
        p->setBrush(scheme.error);
        p->drawRoundedRect(badge, 9, 9);
        p->setPen(scheme.onError);
        p->drawText(badge, Qt::AlignCenter, count);
    }
    // The status chip at the end.
    const QFont chipFont = ctx::font(w, TextRole::labelMedium);
    const QFontMetrics chipMetrics(chipFont);
    const QString status = ticketStatusLabel(t.status, ctx::isAr(w));
    // The larger of 5.5 % of the device width and the label plus 16: at 1500, a label 50 wide gets
    // 82, not 66.
    const int chipWidth = std::max(int(0.055 * ctx::deviceSizeWidth(w)), chipMetrics.horizontalAdvance(status) + 16);
    const QRect chip(rtl ? r.left() + pad : r.right() - pad - chipWidth, r.center().y() - 12, chipWidth, 24);
    const QColor tone = StatusChip::ticketStatusColor(t.status);
    QColor fill = tone;
    fill.setAlphaF(0.12);
    QColor border = tone;
    border.setAlphaF(0.22);
    p->setPen(QPen(border, 1));
    p->setBrush(fill);
    p->drawRoundedRect(chip, 12, 12);
    p->setFont(chipFont);
    p->setPen(tone);
    p->drawText(chip, Qt::AlignCenter, chipMetrics.elidedText(status, Qt::ElideRight, chip.width() - 8));
    // The texts between them.
    const int textLeft = rtl ? chip.right() + pad : circle.right() + 12;
    const int textRight = rtl ? circle.left() - 12 : chip.left() - pad;
    const QFont titleFont = ctx::font(w, TextRole::titleSmall);
    const QFont smallFont = ctx::font(w, TextRole::bodySmall);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int smallHeight = QFontMetrics(smallFont).height();
    int y = r.top() + 10;
    // Absolute: the painter takes the window's direction and would mirror a relative side again.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect titleRect(textLeft, y, textRight - textLeft, titleHeight);
    p->setFont(titleFont);
    p->setPen(scheme.onSurface);
    p->drawText(titleRect, align | Qt::TextSingleLine, bidi::elided(t.title, titleFont, titleRect.width()));
    y += titleHeight + 1;
    p->setFont(smallFont);
    p->setPen(scheme.outline);
    const int textWidth = textRight - textLeft;
    p->drawText(QRect(textLeft, y, textWidth, smallHeight), align | Qt::TextSingleLine,
                bidi::elided(idLabel_ + bidi::ltr(QString::number(t.id)), smallFont, textWidth));
    y += smallHeight;
    p->setPen(scheme.outlineVariant);
    p->drawText(QRect(textLeft, y, textWidth, smallHeight), align | Qt::TextSingleLine,
                bidi::elided(bidi::isolated(ticket_display::timeText(t.createdAt, ctx::isAr(w))), smallFont, textWidth));
    p->restore();
}
