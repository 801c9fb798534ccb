/*
 * Compares category entities along their parent chains and renders categories and items as short
 * texts.
 */
#include "features/inventory/domain/entities/inventory_item_entity.h"

#include "features/inventory/domain/entities/category_chain.h"

bool InventoryCategoryEntity::operator==(const InventoryCategoryEntity& other) const {
    return category_chain::equal(*this, other, [](const InventoryCategoryEntity& a, const InventoryCategoryEntity& b) {
        // The parent is left out because category_chain::equal steps through the parents itself.
        return a.id == b.id && a.name == b.name && a.parentId == b.parentId && a.isActive == b.isActive;
    });
}

QString InventoryCategoryEntity::describe() const {
    // The parent appears only as a flag, so the text does not grow with the chain. The last three
    // texts go in with one arg call, which keeps a "%3" inside a name from being taken as a
    // placeholder.
    return QStringLiteral("InventoryCategoryEntity(id: %1, name: %2, parentId: %3, hasParent: %4)")
        .arg(id)
        .arg(name.describe(), parentId ? QString::number(*parentId) : QStringLiteral("null"),
             parent ? QStringLiteral("true") : QStringLiteral("false"));
}

QString InventoryItemEntity::describe() const {
    return QStringLiteral("InventoryItemEntity(itemId: %1, quantity: %2, price: %3, priceWithTax: %4)")
        .arg(itemId)
        .arg(quantity ? QString::number(*quantity) : QStringLiteral("null"), price.describe(), priceWithTax.describe());
}
