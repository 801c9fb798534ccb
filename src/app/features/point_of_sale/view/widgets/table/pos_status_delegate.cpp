/*
 * Paints a table cell as the style would, but with a coloured circle before the text. paint() lets
 * the style draw the item without its text, then places circle and text by hand for either
 * direction, and sizeHint() reserves the extra width this takes.
 */
#include "features/point_of_sale/view/widgets/table/pos_status_delegate.h"

#include <QApplication>
#include <QPainter>

#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"

namespace {
constexpr int kCircle = 10;
constexpr int kGap = 8;
constexpr int kPadding = 10;
}  // namespace

PosStatusDelegate::PosStatusDelegate(std::function<bool(const QModelIndex&)> completed, QObject* parent)
    : QStyledItemDelegate(parent), completed_(std::move(completed)) {}

void PosStatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The text is kept aside and cleared so that the style draws background and selection only;
    // otherwise it would appear twice.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool rtl = opt.direction == Qt::RightToLeft;
    const QRect box = opt.rect.adjusted(kPadding, 0, -kPadding, 0);
    const int y = box.center().y() - kCircle / 2;
    // In a left-to-right cell 100 wide starting at 0, the padded box covers 10 to 89, the circle
    // 10 to 19, and the text starts at 28 with 62 left.
    const QRect circle = rtl ? QRect(box.right() - kCircle, y, kCircle, kCircle) : QRect(box.left(), y, kCircle, kCircle);
    painter->setPen(Qt::NoPen);
    // Without a predicate the row counts as not completed.
    painter->setBrush(pos_order_texts::statusColor(completed_ && completed_(index)));
    painter->drawEllipse(circle);
    const QRect textBox = rtl ? QRect(box.left(), box.top(), box.width() - kCircle - kGap, box.height())
                              : QRect(circle.right() + 1 + kGap, box.top(), box.width() - kCircle - kGap, box.height());
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->setFont(opt.font);
    const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, textBox.width());
    // The side is already chosen from rtl, and AlignAbsolute stops Qt from mirroring it a second
    // time.
    painter->drawText(textBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
    painter->restore();
}

QSize PosStatusDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Adds 10 + 8 = 18 for the circle and the gap.
    size.setWidth(size.width() + kCircle + kGap);
    return size;
}
