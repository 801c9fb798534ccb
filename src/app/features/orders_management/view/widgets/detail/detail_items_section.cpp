/*
 * Shows the order's lines as a table when wide and as cards when narrow, and tracks which lines
 * are checked and in what quantity. User input reaches toggle, toggleAll or setQuantity, which
 * change selection_, refresh the widgets through showSelection and report through emitNow. The
 * selection lists run parallel to items_ by index, so resetSelection has to run before rebuild
 * when the lines change. A fresh selection is reported later, from the event loop.
 */
#include "features/orders_management/view/widgets/detail/detail_items_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "features/orders_management/view/widgets/detail/item_parts.h"
#include "features/orders_management/view/widgets/detail/order_item_card.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// The items are the same lines when their ids and ordered quantities are.
bool sameLines(const QList<OrderItemEntity>& a, const QList<OrderItemEntity>& b) {
    // Position counts too, because the selection is kept by index: ids 5, 7 against 7, 5 are
    // different lines.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].quantity != b[i].quantity) return false;
    return true;
}

}  // namespace

DetailItemsSection::DetailItemsSection(QList<OrderItemEntity> items, bool editable, OnChanged onChanged,
                                       std::function<void()> onRevert, QWidget* parent)
    : DetailSection(parent), items_(std::move(items)), editable_(editable), onChanged_(std::move(onChanged)),
      onRevert_(std::move(onRevert)) {
    setObjectName(QStringLiteral("detailItemsSection"));
    // The selection must have its entries before rebuild(), since build reads one for each item.
    resetSelection();
    rebuild();
    emitAfterFrame();
}

void DetailItemsSection::setConfiguration(QList<OrderItemEntity> items, bool editable, std::function<void()> onRevert) {
    // Decided before the members are overwritten, as it compares old with new. A changed name
    // alone keeps the user's choices, while a quantity going from 3 to 2 starts them afresh.
    // Without a reset the number of lines is unchanged, so the indexes stay valid.
    const bool reset = editable != editable_ || !sameLines(items, items_);
    items_ = std::move(items);
    editable_ = editable;
    onRevert_ = std::move(onRevert);
    if (reset) resetSelection();
    rebuild();
    if (reset) emitAfterFrame();
}

// Each line starts at its full ordered quantity, checked if that is at least 1: an order of 3
// starts checked with 3, an order of 0 unchecked.
void DetailItemsSection::resetSelection() {
    selection_.checked.assign(std::size_t(items_.size()), false);
    selection_.quantities.assign(std::size_t(items_.size()), 0);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        selection_.checked[std::size_t(i)] = items_[i].quantity >= 1;
        selection_.quantities[std::size_t(i)] = items_[i].quantity;
    }
}

// Unchecked lines are left out, not reported with zero. A checked line of 3 set to 2 gives the
// item with its ordered 3 and an available 2.
QList<ItemAvailability> DetailItemsSection::selectedItems() const {
    QList<ItemAvailability> out;
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (selection_.checked[std::size_t(i)] && items_[i].quantity >= 1)
            out.append(ItemAvailability{items_[i], selection_.quantities[std::size_t(i)]});
    return out;
}

void DetailItemsSection::emitNow() {
    if (onChanged_) onChanged_(selectedItems());
}

// The selection is read when the queued call runs, so changes made in the meantime are included.
void DetailItemsSection::emitAfterFrame() {
    // After the current step; nothing when the section is gone by then.
    QMetaObject::invokeMethod(this, [this] { emitNow(); }, Qt::QueuedConnection);
}

void DetailItemsSection::toggle(int index) {
    // A line with nothing ordered cannot be checked; such a call ends without a refresh or a
    // report.
    if (index < 0 || index >= items_.size() || items_[index].quantity < 1) return;
    selection_.checked[std::size_t(index)] = !selection_.checked[std::size_t(index)];
    showSelection();
    emitNow();
}

void DetailItemsSection::toggleAll() {
    // The target is fixed before the loop changes any box. Lines with nothing ordered stay
    // unchecked either way.
    const bool value = !allChecked();
    for (qsizetype i = 0; i < items_.size(); ++i) selection_.checked[std::size_t(i)] = value && items_[i].quantity >= 1;
    showSelection();
    emitNow();
}

void DetailItemsSection::setQuantity(int index, int value) {
    // Values outside 1 to the ordered quantity are ignored, not clamped: for 3 ordered, 0 and 4
    // change nothing. The check mark is left as it is.
    if (index < 0 || index >= items_.size() || value < 1 || value > items_[index].quantity) return;
    selection_.quantities[std::size_t(index)] = value;
    showSelection();
    emitNow();
}

QList<OrderItemCard*> DetailItemsSection::cards() const {
    QList<OrderItemCard*> out;
    // Cards are held by QPointer, so one that has been destroyed is skipped.
    for (const QPointer<OrderItemCard>& card : cards_)
        if (card) out.append(card);
    return out;
}

// Updates the existing widgets in place, without a rebuild; the null checks skip the parts the
// current layout does not have.
void DetailItemsSection::showSelection() {
    if (table_) table_->selectionChanged_();
    if (selectAll_) selectAll_->setChecked(allChecked());
    for (qsizetype i = 0; i < cards_.size(); ++i)
        if (cards_[i]) cards_[i]->setState(selection_.checked[std::size_t(i)], selection_.quantities[std::size_t(i)]);
}

QWidget* DetailItemsSection::build(bool wide, bool ar) {
    // Cleared first because these point into the previous build; after a switch between wide and
    // narrow, the other layout's pointers must not be used by showSelection.
    table_ = nullptr;
    selectAll_ = nullptr;
    cards_.clear();
    if (wide) {
        OrderItemsTable::Callbacks callbacks{[this](int i) { toggle(i); }, [this] { toggleAll(); },
                                             [this](int i, int v) { setQuantity(i, v); }};
        table_ = new OrderItemsTable(items_, selection_, std::move(callbacks));
        table_->setEditable(editable_);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(table_);
        AppSectionCard::TitledOptions options;
        options.tinted = true;
        options.showHeaderDivider = false;
        options.count = int(items_.size());
        options.badgeActiveColor = ctx::colorScheme(this).primary;
        QColor badge = ctx::colorScheme(this).primary;
        badge.setAlphaF(0.09f);
        options.badgeActiveBgColor = badge;
        // Collapsing needs an enclosing scope that reports collapsed and a section that is not
        // editable; having no scope counts as not collapsed.
        options.collapsible = AppSectionCollapseScope::collapsedOf(this).value_or(false) && !editable_;
        options.bodyPadding = QMarginsF(12, 0, 12, 12);
        // The link needs both edit mode and a revert callback.
        if (editable_ && onRevert_) options.trailing = revertLink(ar, onRevert_);
        auto* card = AppSectionCard::titled(body, tr2(ar, u"Order Items", u"عناصر الطلب"), options);
        // Placed under a scope of its own, so it starts open.
        AppSectionCollapseScope::provide(card, false);
        return card;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (editable_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        // The box's own new value is ignored: toggleAll works out the target, and showSelection
        // then sets the box to match.
        selectAll_ = new ItemCheckbox(allChecked(), [this](bool) { toggleAll(); });
        selectAll_->setObjectName(QStringLiteral("selectAllCheckbox"));
        row->addWidget(selectAll_);
        auto* label = new KitText(tr2(ar, u"Select all", u"تحديد الكل"), TextRole::labelMedium);
        label->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        row->addWidget(label);
        row->addStretch(1);
        if (onRevert_) row->addWidget(revertLink(ar, onRevert_));
        column->addLayout(row);
    }
    for (qsizetype i = 0; i < items_.size(); ++i) {
        // Each card's callbacks capture their own copy of the index, which ties them to this line
        // after the loop moves on.
        const int index = int(i);
        auto* card = new OrderItemCard(items_[i], editable_, selection_.checked[std::size_t(i)], selection_.quantities[std::size_t(i)],
                                       ar, [this, index] { toggle(index); }, [this, index](int v) { setQuantity(index, v); });
        cards_.append(card);
        column->addWidget(card);
    }
    return holder;
}
