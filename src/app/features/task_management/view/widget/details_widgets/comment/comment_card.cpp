/*
 * Paints and measures the rows of the comment list. sizeHint() and paint() both take their
 * rectangles from geometry(), so the height reserved for a row matches what is drawn in it, and a
 * click can be tested against the same rectangles. geometry() lays a card out from left to right
 * and mirrors it for right-to-left views. The delegate reads whole rows straight from the model
 * rather than through data(), so it checks the row number itself.
 */
#include "features/task_management/view/widget/details_widgets/comment/comment_card.h"

#include <QPainter>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "core/constant/display_date.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// Cuts at a grapheme boundary, so a letter with combining marks or a surrogate pair stays whole.
// An empty word gives an empty string.
QString firstCharacter(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? word.left(end) : word.left(1);
}

// Flips a rectangle inside another, keeping its size: within 0 to 300, one spanning 0 to 34 moves
// to 266 to 300. Null rectangles mark absent parts and stay null.
QRectF mirrored(const QRectF& r, const QRectF& within, bool rtl) {
    if (!rtl || r.isNull()) return r;
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

}  // namespace

// The rows must change between the begin and end calls: the reset makes views drop their old
// indexes and ask for counts and sizes again.
void CommentListModel::setRows(QList<CommentRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The list is flat, so a valid parent has no children.
int CommentListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant CommentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return rows_.at(index.row()).text;
    return {};
}

// The view is the parent object as well as the source of fonts, colours, language and direction.
// The model is only pointed to and must stay alive while the card is in use.
CommentCard::CommentCard(QWidget* view, const CommentListModel* model)
    : QStyledItemDelegate(view), view_(view), model_(model) {}

// "Anna Maria Lind" gives "AL" and "Anna" gives "A"; a name that is empty or only spaces gives
// "-".
QString CommentCard::initials(const QString& name) {
    const QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("-");
    QString out = firstCharacter(parts.first());
    if (parts.size() > 1) out += firstCharacter(parts.last());
    return out;
}

// Converted to local time before the date is taken, so a comment near midnight shows the reader's
// day.
QString CommentCard::dateText(const QDateTime& time, bool arabic) {
    return display_date::date(time.toLocalTime().date(), arabic);
}

QString CommentCard::failureText() const {
    return ctx::tr2(view_, QStringLiteral("the message could not be send"), QStringLiteral("لم يتم إضافة التعليق"));
}

QString CommentCard::resendText() const { return ctx::tr2(view_, QStringLiteral("Resend"), QStringLiteral("إعادة الإرسال")); }

QString CommentCard::deleteText() const { return ctx::tr2(view_, QStringLiteral("Delete"), QStringLiteral("حذف")); }

// The result is in the coordinates of rect; parts a row does not have stay null. With a rect from
// 0 to 300 the avatar spans 0 to 34, the bubble starts at 42 and is 258 wide, and its text gets
// 234.
CommentCard::Geometry CommentCard::geometry(const CommentRow& row, const QRect& rect) const {
    Geometry g;
    const bool rtl = view_->layoutDirection() == Qt::RightToLeft;
    // Leaves 5 pixels above and below each card. sizeHint() passes a height of 0, which works
    // because only the left, right and top of the area are read.
    const QRectF area = QRectF(rect).adjusted(0, 5, 0, -5);
    if (row.kind == CommentRow::Kind::empty || row.kind == CommentRow::Kind::spinner) {
        g.height = row.kind == CommentRow::Kind::empty ? 190 : 40;
        return g;
    }
    const QFont nameFont = ctx::font(view_, TextRole::labelMedium, 700);
    const QFont bodyFont = ctx::font(view_, TextRole::bodyMedium);
    const QFont small = ctx::font(view_, TextRole::labelSmall);
    g.avatar = QRectF(area.left(), area.top(), 34, 34);
    const double bubbleLeft = g.avatar.right() + 8;
    const double bubbleWidth = std::max(80.0, area.right() - bubbleLeft);
    const double inner = bubbleWidth - 24;
    const QFontMetricsF nameMetrics(nameFont);
    const double lineH = std::ceil(nameMetrics.height());
    // The huge height leaves the width as the only limit, so the box shows how tall the wrapped
    // text really is.
    const QRectF textBox = QFontMetricsF(bodyFont).boundingRect(QRectF(0, 0, inner, 100000), Qt::TextWordWrap, row.text);
    // At least one line, so an empty text still gets a bubble of normal height.
    const double textH = std::max(std::ceil(QFontMetricsF(bodyFont).height()), std::ceil(textBox.height()));
    g.bubble = QRectF(bubbleLeft, area.top(), bubbleWidth, 10 + lineH + 6 + textH + 10);
    const QString date = row.time ? dateText(*row.time, ctx::isAr(view_)) : QString();
    const double dateW = std::ceil(QFontMetricsF(small).horizontalAdvance(date)) + 2;
    g.date = QRectF(g.bubble.right() - 12 - dateW, g.bubble.top() + 10, dateW, lineH);
    // The name gets what the date leaves over, less a gap of 8, and never a negative width.
    g.name = QRectF(g.bubble.left() + 12, g.bubble.top() + 10, std::max(0.0, g.date.left() - 8 - g.bubble.left() - 12), lineH);
    g.text = QRectF(g.bubble.left() + 12, g.name.bottom() + 6, inner, textH);
    double bottom = g.bubble.bottom();
    if (row.failed || row.sending) {
        const double statusH = std::ceil(QFontMetricsF(small).height()) + 6;
        g.status = QRectF(g.bubble.left(), bottom + 4, g.bubble.width(), statusH);
        // Mirrored before its parts are placed, because they are measured from its final edges.
        // The loop at the end therefore leaves the status parts out; a second flip would move them
        // back.
        if (rtl) g.status = mirrored(g.status, area, true);
        // A row being sent again shows only the sending text, so its links stay null.
        if (row.failed && !row.sending) {
            const QFontMetricsF metrics(small);
            const double rw = std::ceil(metrics.horizontalAdvance(resendText())) + 4;
            const double dw = std::ceil(metrics.horizontalAdvance(deleteText())) + 4;
            // The status line stands at the right-hand side in both languages: in English it ends
            // in "Delete", in Arabic it starts with the failure text at the bubble's start.
            if (rtl) {
                // The 24 is the two gaps of 12. With a status width of 258 and links of 50 and 40,
                // the failure text may take up to 144.
                const double room = std::max(0.0, g.status.width() - rw - dw - 24);
                const double fw = std::min(room, std::ceil(metrics.horizontalAdvance(failureText())) + 2);
                g.failure = QRectF(g.status.right() - fw, g.status.top(), fw, statusH);
                g.resend = QRectF(g.failure.left() - 12 - rw, g.status.top(), rw, statusH);
                g.remove = QRectF(g.resend.left() - 12 - dw, g.status.top(), dw, statusH);
            } else {
                g.remove = QRectF(g.status.right() - dw, g.status.top(), dw, statusH);
                g.resend = QRectF(g.remove.left() - 12 - rw, g.status.top(), rw, statusH);
                g.failure = QRectF(g.status.left(), g.status.top(), std::max(0.0, g.resend.left() - 12 - g.status.left()), statusH);
            }
        }
        bottom = g.status.bottom();
    }
    // The 10 gives back the 5 pixels taken off at the top and at the bottom.
    g.height = bottom - area.top() + 10;
    if (rtl) {
        for (QRectF* r : {&g.avatar, &g.bubble, &g.name, &g.date, &g.text}) *r = mirrored(*r, area, true);
    }
    return g;
}

QSize CommentCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Before the first layout the option may have no width, so the view's own width stands in,
    // with 200 as the minimum. The text wraps by this width, which makes the height depend on it.
    const int width = std::max(200, option.rect.width() > 0 ? option.rect.width() : view_->width());
    if (index.row() >= model_->rows().size()) return QSize(width, 0);
    // Rounded up, since cutting the fraction could clip the last pixel row.
    return QSize(width, int(std::ceil(geometry(model_->rows().at(index.row()), QRect(0, 0, width, 0)).height)));
}

void CommentCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.row() >= model_->rows().size()) return;
    const CommentRow& row = model_->rows().at(index.row());
    const ColorScheme& s = ctx::colorScheme(view_);
    const bool rtl = view_->layoutDirection() == Qt::RightToLeft;
    // Absolute: the painter takes the view's direction and would mirror a relative side again.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    // Each way out below needs its own restore() to balance this.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (row.kind == CommentRow::Kind::spinner) {
        const QRectF spin(option.rect.center().x() - 9, option.rect.center().y() - 9, 18, 18);
        painter->setPen(QPen(s.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree: this starts at twelve o'clock and runs 270
        // degrees clockwise.
        painter->drawArc(spin, 90 * 16, -270 * 16);
        painter->restore();
        return;
    }
    if (row.kind == CommentRow::Kind::empty) {
        const QRectF icon(option.rect.center().x() - 20, option.rect.center().y() - 34, 40, 40);
        KitIcons::paint(*painter, icon, QStringLiteral("message-circle"), s.outline);
        painter->setFont(ctx::font(view_, TextRole::bodyMedium));
        painter->setPen(s.outline);
        painter->drawText(QRectF(option.rect.left(), icon.bottom() + 8, option.rect.width(), 30), Qt::AlignCenter,
                          ctx::tr2(view_, QStringLiteral("No comments available."), QStringLiteral("لم يتم العثور على تعليقات لهذه المهمة")));
        painter->restore();
        return;
    }
    const Geometry g = geometry(row, option.rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(task_view::withAlpha(s.primary, 0.18));
    painter->drawEllipse(g.avatar);
    painter->setFont(ctx::font(view_, TextRole::labelMedium, 700));
    painter->setPen(s.primary);
    painter->drawText(g.avatar, Qt::AlignCenter, initials(row.name));
    painter->setPen(QPen(task_view::withAlpha(s.outlineVariant, 0.6), 1));
    // Falls back to the plain surface when the scheme leaves the container colour unset.
    painter->setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
    painter->drawRoundedRect(g.bubble, 12, 12);
    const QFont nameFont = ctx::font(view_, TextRole::labelMedium, 700);
    painter->setFont(nameFont);
    painter->setPen(s.onSurface);
    painter->drawText(g.name, start | Qt::AlignVCenter, bidi::elided(row.name, nameFont, g.name.width()));
    const QFont small = ctx::font(view_, TextRole::labelSmall);
    painter->setFont(small);
    painter->setPen(s.outline);
    if (row.time) painter->drawText(g.date, Qt::AlignCenter, dateText(*row.time, ctx::isAr(view_)));
    painter->setFont(ctx::font(view_, TextRole::bodyMedium));
    painter->setPen(s.onSurface);
    // Font and wrapping must match the measurement in geometry(), or the text would no longer fit
    // its bubble.
    painter->drawText(g.text, start | Qt::AlignTop | Qt::TextWordWrap, row.text);
    // Both status texts stand at the right-hand side, the failure text against the links.
    const Qt::Alignment right = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
    // Sending is tested before failed, as in geometry(), where the link rectangles exist only for
    // a row that is not being sent.
    if (row.sending) {
        painter->setFont(small);
        painter->setPen(s.outline);
        painter->drawText(g.status, right, ctx::tr2(view_, QStringLiteral("sending ..."), QStringLiteral("جاري الإرسال ...")));
    } else if (row.failed) {
        painter->setFont(small);
        painter->setPen(s.error);
        painter->drawText(g.remove, Qt::AlignCenter, deleteText());
        painter->setPen(s.primary);
        painter->drawText(g.resend, Qt::AlignCenter, resendText());
        painter->setPen(s.error);
        painter->drawText(g.failure, right, bidi::elided(failureText(), small, g.failure.width()));
    }
    painter->restore();
}
