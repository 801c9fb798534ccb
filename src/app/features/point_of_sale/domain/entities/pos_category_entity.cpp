/*
 * Writes a category as text, its subcategories nested in brackets: describe runs again on each
 * child, so the text grows with the whole subtree and a leaf prints "[]".
 */
#include "features/point_of_sale/domain/entities/pos_category_entity.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

QString PosCategoryEntity::describe() const {
    using namespace pos_text;
    QStringList subs;
    for (const auto& sub : subcategories) subs << sub.describe();
    return record(QStringLiteral("PosCategoryEntity"),
                  {{"id", of(id)}, {"name", of(name)}, {"image", of(image)}, {"parentId", of(parentId)},
                   {"isActive", of(isActive)}, {"subcategories", QLatin1Char('[') + subs.join(QStringLiteral(", ")) + QLatin1Char(']')}});
}
