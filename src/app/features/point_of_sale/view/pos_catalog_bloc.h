#pragma once

#include <map>
#include <memory>
#include <optional>

#include "core/state/bloc.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/view/bootstrap_phase_source.h"
#include "features/point_of_sale/view/pos_catalog_event.h"
#include "features/point_of_sale/view/pos_catalog_state.h"

// The catalog browser's state: live root categories, sub-categories and items that follow the
// selection, the search and the database. While the sync engine's first download runs, the items
// subscription is paused (each downloaded page would re-run it) and resumed afterwards.
class PosCatalogBloc final : public Bloc<PosCatalogEvent, PosCatalogState> {
public:
    explicit PosCatalogBloc(std::shared_ptr<WatchCatalogUseCase> useCase, BootstrapPhaseSource bootstrapPhase = {},
                            QObject* parent = nullptr);
    ~PosCatalogBloc() override;

    std::optional<qint64> preSearchCategoryId() const { return preSearchCategoryId_; }
    std::optional<qint64> preSearchSubCategoryId() const { return preSearchSubCategoryId_; }
    bool itemsPaused() const { return bootstrapRunning_; }

    // A stored name in a language: the value under the code, else under "en", else ""; a text
    // that is no JSON object comes back as it is.
    static QString displayName(const QString& stored, const QString& languageCode);

    void close() override;

protected:
    QCoro::Task<> onEvent(PosCatalogEvent event, Emitter emit) override;

private:
    void handle(const PosCatalogEvent& event, const Emitter& emit);
    void subscribeItems(std::optional<qint64> categoryId);
    void subscribeSearch(const QString& query, std::optional<qint64> categoryId);
    void subscribeCategories();
    void subscribeSubcategories(qint64 parentId);
    void adoptItems(db::WatchSubscription subscription);
    // Items, and sub-categories of a main category chosen without a search, for what a state selects.
    void subscribeSelection(const PosCatalogState& selection);
    std::vector<PosCategoryEntity> withKnownSubcategories(std::vector<PosCategoryEntity> categories) const;
    void bootstrapPhaseChanged(const QString& phase);

    std::shared_ptr<WatchCatalogUseCase> useCase_;
    db::WatchSubscription categoriesSubscription_;
    db::WatchSubscription subcategoriesSubscription_;
    db::WatchSubscription itemsSubscription_;
    db::WatchSubscription bootstrapSubscription_;
    std::optional<qint64> preSearchCategoryId_;
    std::optional<qint64> preSearchSubCategoryId_;
    std::map<qint64, std::vector<PosCategoryEntity>> knownSubcategories_;
    bool bootstrapRunning_ = false;
};
