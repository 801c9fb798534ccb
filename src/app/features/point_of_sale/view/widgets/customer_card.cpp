/*
 * Holds a customer list and draws each row as a two-line card. The model owns the customers, and
 * the delegate reads them straight from it instead of going through data(), so the two have to be
 * used together. One helper builds the three texts of a row for both the painted card and the
 * string reported to display and accessibility, which keeps them in step. Right-to-left layouts
 * are mirrored by hand while painting.
 */
#include "features/point_of_sale/view/widgets/customer_card.h"

#include <QPainter>
#include <QPainterPath>

#include "features/point_of_sale/application/phone_key.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"

// A full reset, not row changes: attached views read everything again, and indexes taken before it
// are no longer valid.
void CustomersListModel::setCustomers(std::vector<PosCustomerEntity> customers) {
    beginResetModel();
    customers_ = std::move(customers);
    endResetModel();
}

int CustomersListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(customers_.size());
}

QVariant CustomersListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(customers_.size())) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return CustomerCard::texts(customers_[std::size_t(index.row())]).join(u' ');
    return {};
}

// The order matters to paint(), which takes [1] as the phone and [2] as the e-mail. A missing
// e-mail and an empty one both become "--".
QStringList CustomerCard::texts(const PosCustomerEntity& customer) {
    return {customer.fullName, formatPosPhoneForDisplay(customer.phoneNumber),
            customer.email && !customer.email->isEmpty() ? *customer.email : QStringLiteral("--")};
}

QSize CustomerCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kHeight + kGap);
}

void CustomerCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked, so the index must come directly from a CustomersListModel; a proxy
    // model in between would break it.
    const auto* model = static_cast<const CustomersListModel*>(index.model());
    const PosCustomerEntity& customer = model->customers()[std::size_t(index.row())];
    const QWidget* view = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(view);
    // Of the 80 px row the card takes the upper 72, leaving the gap below. The 12 px padding then
    // leaves 48, two lines of 24.
    const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -kGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, 12, 12);
    painter->fillPath(path, ctx::isDark(view) ? scheme.surfaceContainerLowest : QColor(Qt::white));
    const QStringList shown = texts(customer);
    const bool rtl = (view && view->layoutDirection() == Qt::RightToLeft) || ctx::isRtl(view);
    const QRectF inner = card.adjusted(16, 12, -16, -12);
    const QRectF top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
    const QRectF bottom(inner.left(), inner.center().y(), inner.width(), inner.height() / 2);
    // AlignAbsolute stops Qt from swapping left and right again for right-to-left text; the side
    // is already chosen here.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment end = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;

    QFont bold = ctx::font(view, TextRole::titleSmall, 700);
    painter->setFont(bold);
    painter->setPen(scheme.onSurface);
    const QString phone = shown[1];
    const QFontMetricsF boldMetrics(bold);
    QFont regular = ctx::font(view, TextRole::bodyMedium);
    const QFontMetricsF metrics(regular);
    // The phone is measured first and the name gets the rest: a 100 px phone takes 112 px off the
    // end side, so a long name is elided before it reaches the number.
    const qreal phoneWidth = metrics.horizontalAdvance(phone) + 12;
    const QRectF nameRect = rtl ? top.adjusted(phoneWidth, 0, 0, 0) : top.adjusted(0, 0, -phoneWidth, 0);
    QTextOption startOption(start);
    startOption.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The name as the server sent it, in its own direction (mixed scripts keep their order).
    painter->drawText(nameRect, bidi::isolated(boldMetrics.elidedText(shown[0], Qt::ElideRight, nameRect.width())), startOption);
    painter->setFont(regular);
    painter->setPen(scheme.primary);
    QTextOption endOption(end);
    endOption.setTextDirection(Qt::LeftToRight);
    painter->drawText(top, phone, endOption);
    painter->setPen(scheme.onSurfaceVariant);
    QTextOption ltr(end);
    ltr.setTextDirection(Qt::LeftToRight);
    // Eliding in the middle keeps the start of the address and its domain readable.
    painter->drawText(bottom, metrics.elidedText(shown[2], Qt::ElideMiddle, bottom.width()), ltr);
    painter->restore();
}
