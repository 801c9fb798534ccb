/*
 * Renders the catalog's events, and the catalog state itself, as text for logging. Each describe()
 * hands labelled field texts to record, the events through a local helper that adds their shared
 * prefix and the state directly. Category lists go through firstFew, while item lists and page ids
 * shrink to a count, so the text does not grow with the number of items.
 */
#include "features/point_of_sale/view/pos_catalog_event.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"
#include "features/point_of_sale/view/pos_catalog_state.h"

using namespace pos_text;

namespace {
// Joins the common prefix and the name, so "started" gives "PosCatalogEvent.started". Events
// without data leave the fields empty.
QString event(const char* name, const std::vector<Field>& fields = {}) {
    return record(QStringLiteral("PosCatalogEvent.") + QString::fromLatin1(name), fields);
}
// Item lists can hold the whole catalog: their size is enough for a log line.
template <class List>
QString count(const List& items) { return QStringLiteral("[%1 items]").arg(items.size()); }
}  // namespace

QString PosCatalogStarted::describe() const { return event("started"); }
QString PosCatalogCategoriesUpdated::describe() const { return event("categoriesUpdated", {{"categories", firstFew(categories)}}); }
QString PosCatalogSubcategoriesUpdated::describe() const {
    return event("subcategoriesUpdated", {{"subcategories", firstFew(subcategories)}, {"categoryID", of(categoryID)}});
}
QString PosCatalogItemsUpdated::describe() const { return event("itemsUpdated", {{"items", count(items)}}); }
// Only the number of ids is written: 1200 ids give "[1200 items]".
QString PosCatalogItemPagesUpdated::describe() const { return event("itemPagesUpdated", {{"items", count(pages.ids)}}); }
QString PosCatalogCategorySelected::describe() const { return event("categorySelected", {{"categoryId", of(categoryId)}}); }
QString PosCatalogSubcategorySelected::describe() const {
    return event("subcategorySelected", {{"categoryId", of(categoryId)}});
}
QString PosCatalogSearched::describe() const { return event("searched", {{"query", of(query)}}); }
QString PosCatalogSearchCleared::describe() const { return event("searchCleared"); }
QString PosCatalogRestoredFromTab::describe() const {
    return event("restoredFromTab", {{"selectedCategoryId", of(selectedCategoryId)},
                                     {"selectedSubcategoryId", of(selectedSubcategoryId)},
                                     {"searchQuery", of(searchQuery)},
                                     {"preSearchCategoryId", of(preSearchCategoryId)},
                                     {"preSearchSubCategoryId", of(preSearchSubCategoryId)}});
}

// Both items and pages are counted, because the list shown may sit in either: items is empty while
// the all-items list is read in blocks.
QString PosCatalogState::describe() const {
    return record(QStringLiteral("PosCatalogState"),
                  {{"categories", firstFew(categories)}, {"items", count(items)}, {"pages", count(pages.ids)},
                   {"selectedCategoryId", of(selectedCategoryId)}, {"selectedSubcategoryId", of(selectedSubcategoryId)},
                   {"searchQuery", of(searchQuery)}});
}
