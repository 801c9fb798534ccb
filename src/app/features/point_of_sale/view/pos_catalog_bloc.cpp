/*
 * Turns catalog events into state and into live watches on categories, subcategories and items.
 * Watch callbacks do not touch the state; they add an event, whose handler then emits the new
 * state. One item watch exists at a time, covering all items in pages, one category or a search,
 * and each change of selection or query replaces it. Handlers emit the new selection first and
 * then subscribe, so results arrive on a state that already matches them. While the bootstrap
 * phase is in progress, the item watch is paused.
 */
#include "features/point_of_sale/view/pos_catalog_bloc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Inherits the call operator of each lambda so that std::visit picks one by event type; an event
// type that no lambda accepts fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
}  // namespace

PosCatalogBloc::PosCatalogBloc(std::shared_ptr<WatchCatalogUseCase> useCase, BootstrapPhaseSource bootstrapPhase,
                               QObject* parent)
    : Bloc(PosCatalogState{}, parent), useCase_(std::move(useCase)) {
    if (bootstrapPhase)
        bootstrapSubscription_ = bootstrapPhase(this, [this](const QString& phase) { bootstrapPhaseChanged(phase); });
}

PosCatalogBloc::~PosCatalogBloc() = default;

// Ends the watches before the base closes, because their callbacks add events to this object.
void PosCatalogBloc::close() {
    categoriesSubscription_.cancel();
    subcategoriesSubscription_.cancel();
    itemsSubscription_.cancel();
    bootstrapSubscription_.cancel();
    Bloc::close();
}

// Accepts plain text or a JSON object of names by language code. With {"en":"Tea"} and "fr" the
// result is "Tea"; a stored text Tea is not JSON and comes back unchanged.
QString PosCatalogBloc::displayName(const QString& stored, const QString& languageCode) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return stored;
    const QJsonObject names = document.object();
    QJsonValue value = names.value(languageCode);
    // Only a missing or null entry falls back to English; an empty string under the requested
    // language is returned as it is.
    if (value.isUndefined() || value.isNull()) value = names.value(QStringLiteral("en"));
    if (value.isString()) return value.toString();
    if (value.isDouble()) return value.toVariant().toString();
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Reached when neither the requested language nor English has a value.
    return {};
}

void PosCatalogBloc::bootstrapPhaseChanged(const QString& phase) {
    const bool running = phase == kBootstrapInProgress;
    // Acts on transitions only, so repeated reports of the same phase do not stack pauses and each
    // resume answers one pause.
    if (running == bootstrapRunning_) return;
    bootstrapRunning_ = running;
    if (running) itemsSubscription_.pause();
    else itemsSubscription_.resume();
}

// Item watches are stored through here because the pause belongs to the subscription: one started
// during bootstrap would otherwise run while its predecessor was paused.
void PosCatalogBloc::adoptItems(db::WatchSubscription subscription) {
    itemsSubscription_ = std::move(subscription);
    if (bootstrapRunning_) itemsSubscription_.pause();
}

// No category means the whole catalog, delivered as pages; a category delivers a plain list. The
// two arrive as different events, and each handler clears the other's field.
void PosCatalogBloc::subscribeItems(std::optional<qint64> categoryId) {
    itemsSubscription_.cancel();
    if (!categoryId) {
        adoptItems(useCase_->watchAllItemPages(this, [this](const PosItemPages& pages) { add(PosCatalogItemPagesUpdated{pages}); }));
        return;
    }
    adoptItems(useCase_->watchItemsByCategory(categoryId, this, [this](const SharedList<PosItemEntity>& items) {
        add(PosCatalogItemsUpdated{items});
    }));
}

void PosCatalogBloc::subscribeSearch(const QString& query, std::optional<qint64> categoryId) {
    itemsSubscription_.cancel();
    auto deliver = [this](const SharedList<PosItemEntity>& items) { add(PosCatalogItemsUpdated{items}); };
    adoptItems(categoryId ? useCase_->searchItemsInCategory(query, *categoryId, this, deliver)
                          : useCase_->searchItems(query, this, deliver));
}

void PosCatalogBloc::subscribeCategories() {
    categoriesSubscription_.cancel();
    categoriesSubscription_ = useCase_->watchRootCategories(this, [this](const std::vector<PosCategoryEntity>& list) {
        add(PosCatalogCategoriesUpdated{list});
    });
}

void PosCatalogBloc::subscribeSubcategories(qint64 parentId) {
    subcategoriesSubscription_.cancel();
    // The callback carries the parent id along because the list may be empty and then could not
    // tell which category it belongs to.
    subcategoriesSubscription_ =
        useCase_->watchSubcategories(parentId, this, [this, parentId](const std::vector<PosCategoryEntity>& list) {
            add(PosCatalogSubcategoriesUpdated{list, parentId});
        });
}

void PosCatalogBloc::subscribeSelection(const PosCatalogState& selection) {
    // The subcategory wins over its category: with category 3 and subcategory 8 the items of 8 are
    // watched, with no subcategory those of 3.
    const std::optional<qint64> narrowest =
        selection.selectedSubcategoryId ? selection.selectedSubcategoryId : selection.selectedCategoryId;
    if (!selection.searchQuery.isEmpty()) {
        subscribeSearch(selection.searchQuery, narrowest);
        return;
    }
    subscribeItems(narrowest);
    if (selection.selectedCategoryId) subscribeSubcategories(*selection.selectedCategoryId);
}

// Puts remembered subcategories back into a fresh root list, which would otherwise drop them from
// the state on each category update. Subcategories that come with the list are kept.
std::vector<PosCategoryEntity> PosCatalogBloc::withKnownSubcategories(std::vector<PosCategoryEntity> categories) const {
    for (auto& category : categories) {
        const auto known = knownSubcategories_.find(category.id);
        if (known != knownSubcategories_.end() && category.subcategories.empty()) category.subcategories = known->second;
    }
    return categories;
}

// Handles the event without suspending, so the state is emitted and the watches are replaced
// before the coroutine returns.
QCoro::Task<> PosCatalogBloc::onEvent(PosCatalogEvent event, Emitter emit) {
    handle(event, emit);
    co_return;
}

void PosCatalogBloc::handle(const PosCatalogEvent& event, const Emitter& emit) {
    std::visit(
        Overloaded{
            [&](const PosCatalogStarted&) {
                // Subscribes from the current state, so a selection or query already present is
                // kept.
                subscribeSelection(state());
                subscribeCategories();
            },
            [&](const PosCatalogCategoriesUpdated& e) {
                PosCatalogState next = state();
                next.categories = withKnownSubcategories(e.categories);
                emit(std::move(next));
            },
            [&](const PosCatalogSubcategoriesUpdated& e) {
                // Remembered even when the category is not in the state yet; the next root list
                // then picks it up.
                knownSubcategories_[e.categoryID] = e.subcategories;
                PosCatalogState next = state();
                for (auto& category : next.categories) {
                    if (category.id == e.categoryID) {
                        category = category.copyWith(e.subcategories);
                        break;
                    }
                }
                emit(std::move(next));
            },
            [&](const PosCatalogItemsUpdated& e) {
                PosCatalogState next = state();
                next.items = e.items;
                // Items and pages exclude each other, so a reader never sees a former page set
                // beside a new list.
                next.pages = {};
                emit(std::move(next));
            },
            [&](const PosCatalogItemPagesUpdated& e) {
                PosCatalogState next = state();
                next.items = {};
                next.pages = e.pages;
                emit(std::move(next));
            },
            [&](const PosCatalogCategorySelected& e) {
                PosCatalogState next = state();
                next.selectedCategoryId = e.categoryId;
                next.selectedSubcategoryId.reset();
                // Copied before the state is moved into the emit, after which its fields can no
                // longer be relied on.
                const QString search = next.searchQuery;
                emit(std::move(next));
                if (!search.isEmpty()) {
                    subscribeSearch(search, e.categoryId);
                } else {
                    subscribeItems(e.categoryId);
                    if (e.categoryId) subscribeSubcategories(*e.categoryId);
                }
            },
            [&](const PosCatalogSubcategorySelected& e) {
                PosCatalogState next = state();
                next.selectedSubcategoryId = e.categoryId;
                // Clearing the subcategory widens the scope to the selected category, or to the
                // whole catalog if there is none.
                const std::optional<qint64> scope = e.categoryId ? e.categoryId : next.selectedCategoryId;
                const QString search = next.searchQuery;
                emit(std::move(next));
                if (!search.isEmpty()) subscribeSearch(search, scope);
                else subscribeItems(scope);
            },
            [&](const PosCatalogSearched& e) {
                // Saves the selection only when a search begins. Going from "te" to "tea" would
                // otherwise overwrite it with the selection that the first search had already
                // cleared.
                if (state().searchQuery.isEmpty()) {
                    preSearchCategoryId_ = state().selectedCategoryId;
                    preSearchSubCategoryId_ = state().selectedSubcategoryId;
                }
                PosCatalogState next = state();
                next.searchQuery = e.query.toLower();
                next.selectedCategoryId.reset();
                next.selectedSubcategoryId.reset();
                emit(std::move(next));
                subscribeSearch(e.query, std::nullopt);
            },
            [&](const PosCatalogSearchCleared&) {
                // The selection saved before the search wins over one made during it. If category
                // 3 was saved, clearing returns to 3; with nothing saved, the current selection
                // stays.
                const std::optional<qint64> main = preSearchCategoryId_ ? preSearchCategoryId_ : state().selectedCategoryId;
                const std::optional<qint64> sub =
                    preSearchSubCategoryId_ ? preSearchSubCategoryId_ : state().selectedSubcategoryId;
                // Forgotten once used, so that another clear without a search in between does not
                // bring back an old selection.
                preSearchCategoryId_.reset();
                preSearchSubCategoryId_.reset();
                PosCatalogState next = state();
                next.selectedCategoryId = main;
                next.selectedSubcategoryId = sub;
                next.searchQuery.clear();
                emit(std::move(next));
                subscribeItems(sub ? sub : main);
            },
            [&](const PosCatalogRestoredFromTab& e) {
                // Takes over the tab's own saved category, so clearing a restored search leads
                // back to that one. With a saved category 4 and the query "tea", clearing shows
                // category 4.
                preSearchCategoryId_ = e.preSearchCategoryId;
                // The event carries no subcategory, so one left from the previous tab must not
                // survive the switch.
                preSearchSubCategoryId_.reset();
                PosCatalogState next = state();
                next.selectedCategoryId = e.selectedCategoryId;
                next.selectedSubcategoryId.reset();
                next.searchQuery = e.searchQuery;
                emit(std::move(next));
                if (!e.searchQuery.isEmpty()) subscribeSearch(e.searchQuery, e.selectedCategoryId);
                else subscribeItems(e.selectedCategoryId);
            },
        },
        event);
}
