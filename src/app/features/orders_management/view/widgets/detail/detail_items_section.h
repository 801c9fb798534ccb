#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "features/orders_management/domain/entities/order_item_entity.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "features/orders_management/view/widgets/detail/order_items_table.h"

class ItemCheckbox;
class OrderItemCard;

// One line of the availability check: the item and the quantity the store can supply.
struct ItemAvailability {
    OrderItemEntity item;
    int quantity = 0;
    bool operator==(const ItemAvailability& other) const { return item.id == other.item.id && quantity == other.quantity; }
};

// An order's items in its detail: a table from a 920 wide window, cards below. While editing
// (the availability check) each item has a check box and an editor of its available quantity.
// It starts with every item checked at its ordered quantity and reports that once the current
// step ends; it starts again, and reports, when editing starts or ends or when the items'
// ids or ordered quantities change; every user change is reported at once. Items ordered
// below 1 have no editor and are never selected.
class DetailItemsSection : public DetailSection {
public:
    using OnChanged = std::function<void(const QList<ItemAvailability>&)>;

    DetailItemsSection(QList<OrderItemEntity> items, bool editable, OnChanged onChanged, std::function<void()> onRevert = {},
                       QWidget* parent = nullptr);

    // A new configuration from the host.
    void setConfiguration(QList<OrderItemEntity> items, bool editable, std::function<void()> onRevert = {});
    const QList<OrderItemEntity>& items() const { return items_; }
    bool isEditable() const { return editable_; }

    QList<ItemAvailability> selectedItems() const;
    bool isChecked(int index) const { return selection_.checked.at(std::size_t(index)); }
    int quantityAt(int index) const { return selection_.quantities.at(std::size_t(index)); }
    bool allChecked() const { return selection_.allChecked(items_); }

    // The user's changes, each reported at once.
    void toggle(int index);
    void toggleAll();
    void setQuantity(int index, int value);

    OrderItemsTable* table() const { return table_; }
    QList<OrderItemCard*> cards() const;

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    void resetSelection();
    void emitNow();
    void emitAfterFrame();
    void showSelection();

    QList<OrderItemEntity> items_;
    bool editable_;
    OnChanged onChanged_;
    std::function<void()> onRevert_;
    ItemSelectionState selection_;
    QPointer<OrderItemsTable> table_;
    QPointer<ItemCheckbox> selectAll_;
    QList<QPointer<OrderItemCard>> cards_;
};
