/*
 * Paints closed notification rows and the loader row directly, and supplies a NotificationTile as
 * editor for an open one. The isOpen callback decides between the two forms: for an open row
 * paint() leaves only the background and sizeHint() measures the editor. Signals from the tile
 * come back through the delegate, which passes a collapse on by notification id and turns a size
 * change into sizeHintChanged for the row. The painted geometry repeats the margins and sizes of
 * the tile's layout, so a change to one form needs the same change in the other.
 */
#include "features/notifications/view/widgets/notification_tile_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

#include "features/notifications/view/widgets/notification_actions.h"
#include "features/notifications/view/widgets/notification_list_model.h"
#include "features/notifications/view/widgets/notification_tile.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

// An empty isOpen is allowed and makes every row count as closed.
NotificationTileDelegate::NotificationTileDelegate(NotificationScreenDeps deps, std::function<bool(const QString&)> isOpen,
                                                   QObject* parent)
    : QStyledItemDelegate(parent), deps_(std::move(deps)), isOpen_(std::move(isOpen)) {}

// The cast is unchecked, so the index must come straight from a NotificationListModel and not from
// a proxy model.
const NotificationListModel* NotificationTileDelegate::modelOf(const QModelIndex& index) const {
    return static_cast<const NotificationListModel*>(index.model());
}

// The loader row is tested first, then an open row is measured by its editor. An open row whose
// editor is not set yet falls through to the closed height.
QSize NotificationTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const NotificationListModel* model = modelOf(index);
    if (model->isLoaderRow(index.row())) return QSize(option.rect.width(), kLoaderHeight);
    const NotificationRef n = model->at(index.row());
    if (n && isOpen_ && isOpen_(n->notificationId)) {
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
            if (QWidget* editor = view->indexWidget(index)) {
                const int width = view->viewport()->width();
                // Wrapped text makes the height depend on the width, so it is asked for at the
                // viewport width that is also returned. The closed height is the floor: an editor
                // of 90 still gives 112, one of 260 gives 260.
                const int height = editor->hasHeightForWidth() ? editor->heightForWidth(width) : editor->sizeHint().height();
                return QSize(width, std::max(height, kClosedHeight));
            }
        }
    }
    return QSize(option.rect.width(), kClosedHeight);
}

// Returns null for a row without a notification, so no editor opens there. The tile belongs to the
// given parent, and both connections use the delegate as context, so they end with it.
QWidget* NotificationTileDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const NotificationRef n = modelOf(index)->at(index.row());
    if (!n) return nullptr;
    auto* tile = new NotificationTile(n, deps_, parent);
    const QString id = n->notificationId;
    // createEditor() is const, but the lambdas emit signals, which needs a non-const delegate.
    auto* self = const_cast<NotificationTileDelegate*>(this);
    connect(tile, &NotificationTile::collapseRequested, self, [self, id] { Q_EMIT self->collapseRequested(id); });
    connect(tile, &NotificationTile::sizeChanged, self, [self, tile] {
        // Item views parent their editors to the viewport, so the view is the tile's grandparent.
        const auto* view = qobject_cast<QAbstractItemView*>(tile->parentWidget() ? tile->parentWidget()->parentWidget() : nullptr);
        if (!view) return;
        const auto* model = static_cast<const NotificationListModel*>(view->model());
        // The row is looked up by id each time, because rows may have moved since the tile was
        // created; a negative result means the notification has left the list.
        const int row = model->rowOf(tile->notification()->notificationId);
        if (row >= 0) Q_EMIT self->sizeHintChanged(model->index(row));
    });
    return tile;
}

// Gives the tile the full row, where the default would fit it into the item's text area.
void NotificationTileDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// Every exit must pass through restore(), since the painter is shared with the other rows. Boxes
// are laid out left to right first and mirrored afterwards for right-to-left.
void NotificationTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* w = option.widget;
    const ColorScheme& s = ctx::colorScheme(w);
    const NotificationListModel* model = modelOf(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    p->fillRect(r, s.surface);
    if (model->isLoaderRow(index.row())) {
        const QRectF ring(r.center().x() - 11, r.center().y() - 11, 22, 22);
        p->setPen(QPen(s.outlineVariant, 3));
        p->drawEllipse(ring);
        p->setPen(QPen(s.primary, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree and anticlockwise, so this arc starts at
        // twelve o'clock and runs 100 degrees clockwise, just past three.
        p->drawArc(ring, 90 * 16, -100 * 16);
        p->restore();
        return;
    }
    const NotificationRef n = model->at(index.row());
    // The editor covers an open row, so painting the closed content would be wasted beneath it.
    if (!n || (isOpen_ && isOpen_(n->notificationId))) {
        p->restore();
        return;
    }
    const bool rtl = option.direction == Qt::RightToLeft;
    const QString lang = ctx::locale(w);
    const QRect inner = r.adjusted(16, 10, -16, -10);
    // Mirrors a box inside the inner area: in a row 360 wide, a box from 16 to 115 lands at 244 to
    // 343 in right-to-left.
    auto along = [&](const QRect& box) { return QStyle::visualRect(option.direction, inner, box); };
    // Title.
    const QFont titleFont = ctx::font(w, TextRole::labelLarge, 600);
    const QFontMetrics tf(titleFont);
    p->setFont(titleFont);
    p->setPen(s.onSurface);
    const QRect titleBox = along(QRect(inner.left(), inner.top(), inner.width(), tf.height()));
    // AlignAbsolute stops Qt from swapping left and right a second time, as the side is already
    // chosen here.
    p->drawText(titleBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                bidi::elided(n->title.of(lang), titleFont, titleBox.width()));
    // Date and time, divider, priority chip.
    const QFont small = ctx::font(w, TextRole::bodySmall);
    const QFontMetrics sf(small);
    const int metaTop = inner.top() + tf.height() + 6;
    const QString date = notification_tile_text::dateOf(n->metadata.updatedAt, lang);
    const QString when = date.isEmpty() ? QString()
                                        : bidi::isolated(date) + QStringLiteral(" · ") +
                                              bidi::isolated(notification_tile_text::timeOf(n->metadata.updatedAt, lang));
    const int whenWidth = sf.horizontalAdvance(when);
    p->setFont(small);
    p->setPen(s.outline);
    p->drawText(along(QRect(inner.left(), metaTop, whenWidth, 20)), Qt::AlignVCenter | Qt::AlignHCenter, when);
    p->setPen(QPen(s.outlineVariant, 1));
    // Centres 14 pixels in the 20 high line, with 3 above and 3 below.
    const QRect dividerBox = along(QRect(inner.left() + whenWidth + 8, metaTop + 3, 1, 14));
    p->drawLine(dividerBox.topLeft(), dividerBox.bottomLeft());
    const QFont chipFont = ctx::font(w, TextRole::labelSmall, 600);
    const QFontMetrics cf(chipFont);
    const QString status = n->metadata.localizedStatus(ctx::isAr(w));
    const QColor urgency = n->metadata.urgencyColor();
    // The offset of 17 is a gap of 8, the divider's 1 and another gap of 8. The extra width of 18
    // is 8 of padding and 1 of border on each side, as in the open tile's chip.
    const QRect chipBox = along(QRect(inner.left() + whenWidth + 17, metaTop, cf.horizontalAdvance(status) + 18, 20));
    QColor fill = urgency;
    fill.setAlphaF(0.10);
    QColor border = urgency;
    border.setAlphaF(0.40);
    p->setPen(QPen(border, 1));
    p->setBrush(fill);
    // The half-pixel inset centres the 1 wide pen on whole pixels, which keeps the straight edges
    // sharp.
    p->drawRoundedRect(QRectF(chipBox).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p->setFont(chipFont);
    p->setPen(urgency);
    p->drawText(chipBox, Qt::AlignCenter, status);
    // The closed card: glyph, one line of message, expand button.
    const QRect card(inner.left(), metaTop + 28, inner.width(), inner.bottom() - (metaTop + 28));
    QColor tint = s.surfaceTint;
    tint.setAlphaF(0.25);
    p->setPen(QPen(tint, 1));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRect cardInner = card.adjusted(12, 0, -12, 0);
    auto inCard = [&](const QRect& box) { return QStyle::visualRect(option.direction, cardInner, box); };
    KitIcons::paint(*p, inCard(QRect(cardInner.left(), cardInner.center().y() - 10, 20, 20)), leadingGlyph(*n), s.primary);
    const QRect expand = inCard(QRect(cardInner.right() - 24, cardInner.center().y() - 12, 24, 24));
    p->setPen(QPen(s.outline, 1));
    p->drawEllipse(QRectF(expand).adjusted(1, 1, -1, -1));
    KitIcons::paint(*p, QRectF(expand).adjusted(5, 5, -5, -5), QStringLiteral("chevron-down"), s.outline);
    // Leaves 30 for the glyph and its gap and 32 for the button and its gap. In a width of 300 the
    // message covers 30 to 267 and the button starts at 275.
    const QRect messageBox = inCard(QRect(cardInner.left() + 30, cardInner.top(), cardInner.width() - 62, cardInner.height()));
    p->setFont(small);
    p->setPen(s.onSurface);
    p->drawText(messageBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                bidi::elided(n->message.of(lang), small, messageBox.width()));
    // Hairline below.
    p->setPen(QPen(s.outlineVariant, 0.5));
    // QRect::bottom() is the last pixel row, not the edge below it, so adding 0.5 hits that row's
    // centre.
    p->drawLine(QPointF(r.left(), r.bottom() + 0.5), QPointF(r.right(), r.bottom() + 0.5));
    p->restore();
}
