#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/bootstrap_phase_source.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"

class QLabel;
class QListView;
class QStackedWidget;
class QHBoxLayout;
class QScrollArea;
class TextController;
class SearchField;
class CategoryChipStrip;

// The catalog's items for the list view; a new list with the same ids in the same order
// only repaints the rows that changed. The all-items list is read a block of rows at a time, the
// first block and then those asked for (a row not read yet is an item with its id only and paints
// nothing); the same ids read again re-read the blocks read so far.
class ProductListModel : public QAbstractListModel {
public:
    static constexpr int kBlockRows = 64;

    using QAbstractListModel::QAbstractListModel;
    // Takes the list itself (shared, not copied); rows whose item changed in place are repainted.
    void setItems(const SharedList<PosItemEntity>& items);
    void setPages(const PosItemPages& pages);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Asks for the row's block when it is not read yet.
    const PosItemEntity& item(int row) const;
    bool isRead(int row) const;

private:
    struct Block {
        std::vector<PosItemEntity> items;  // one per row; a row whose item is gone holds its id only
    };
    static QCoro::Task<> read(QPointer<ProductListModel> self, std::shared_ptr<const PosItemPages::Reader> reader,
                              std::vector<qint64> ids, int block, quint64 generation);
    void request(int block) const;
    void blockRead(int block, quint64 generation, std::vector<PosItemEntity> found, std::vector<qint64> ids);

    SharedList<PosItemEntity> items_;
    PosItemPages pages_;
    bool paged_ = false;
    quint64 generation_ = 0;  // one per reading of the pages; a block of an earlier one is dropped
    mutable std::unordered_map<int, Block> blocks_;
    mutable std::unordered_set<int> pending_;
    mutable PosItemEntity unread_;
};

// The product browser: search, category chips (with sub-categories once a main category that
// has some is chosen) and the products as cards, a grid when wide and a list when narrow. While
// the catalog is still empty at start, while the first download runs and while a reload has
// emptied it, placeholders stand in for an empty result.
class CatalogPane : public QWidget {
public:
    struct Options {
        bool isNarrow = false;
        std::function<void()> onToggleScanner{};
        BootstrapPhaseSource bootstrapPhase{};
        Clock* clock = nullptr;  // the run's; required
        // Opens the reload overlay; the empty catalog of a device whose first download never ran offers it.
        std::function<void()> onReload{};
    };
    static constexpr std::chrono::milliseconds kInitialLoading{2500};
    static constexpr std::chrono::seconds kReloadLimit{30};

    CatalogPane(PosCatalogBloc& catalog, PosOrdersBloc& orders, TextController* searchController, Options options,
                QWidget* parent = nullptr);
    ~CatalogPane() override;

    // 4 from 980 up, 3 from 720, 2 from 520, else 1.
    static int columnsFor(int width);
    int gridColumns() const;
    bool loadingShown() const;
    bool emptyViewShown() const;
    QString emptyText() const;
    bool offersReload() const;
    QListView* itemView() const { return items_; }
    ProductListModel* itemModel() const { return model_; }
    QWidget* categoryRow() const { return categoryRow_; }
    // The strip of category (or sub-category) chips shown now; none while the row shows placeholders.
    CategoryChipStrip* categoryStrip() const { return categoryStrip_; }
    // The card of a row, and its stepper, in the view's viewport.
    QRect cardRect(int row) const;
    QRect stepperRect(int row) const;
    // A card's actions, as a tap on them does.
    void quantityChanged(const PosItemEntity& item, int quantity);
    void openNote(const PosItemEntity& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void catalogChanged();
    void applyInitialLoadingRule(const PosCatalogState& state);
    void applyReloadRule(const PosCatalogState& state);
    void startReloadWait();
    void endReloadWait();
    void refreshItems();
    void showItems(const PosCatalogState& state);
    void rebuildCategories();
    // The scroll area and strip, made once and given new chips at each rebuild.
    CategoryChipStrip* chipStrip();
    // A stored name as shown in a language, decoded once while the language stays.
    QString shownName(const QString& stored, const QString& language);
    void layoutGrid();
    bool isLoading() const;

    PosCatalogBloc& catalog_;
    PosOrdersBloc& orders_;
    TextController* search_;
    Options options_;
    Clock& clock_;
    SearchField* searchField_ = nullptr;
    QWidget* categoryRow_ = nullptr;
    QHBoxLayout* categoryLayout_ = nullptr;
    CategoryChipStrip* categoryStrip_ = nullptr;
    QScrollArea* chipArea_ = nullptr;
    CategoryChipStrip* chips_ = nullptr;
    std::vector<std::function<void()>> chipTaps_;
    QString chipSheet_;
    QWidget* rowLead_ = nullptr;  // the main category's chip or the loading placeholders
    QHash<QString, QString> shownNames_;
    QString shownNamesLanguage_;
    QStackedWidget* body_ = nullptr;
    QListView* items_ = nullptr;
    ProductListModel* model_ = nullptr;
    QWidget* loading_ = nullptr;
    int loadingColumns_ = -1;
    QWidget* empty_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QWidget* reloadButton_ = nullptr;
    bool bootstrapNotStarted_ = false;
    bool initialLoading_ = true;
    bool reloadLoading_ = false;
    bool hasSeenData_ = false;
    bool reloadTimedOut_ = false;
    bool bootstrapInProgress_ = false;
    // What the pane last saw of the catalog's state: the selection and whether it held anything
    // (a copy of the whole state copied 100,000 items twice at each change).
    struct Seen {
        std::optional<qint64> categoryId;
        std::optional<qint64> subcategoryId;
        QString searchQuery;
        bool hasItems = false;
        bool hasCategories = false;
        static Seen of(const PosCatalogState& state);
    };
    std::optional<Seen> lastSeen_;
    std::unique_ptr<ClockTimer> initialTimer_;
    std::unique_ptr<ClockTimer> reloadTimer_;
    db::WatchSubscription bootstrapSubscription_;
    QString categoryKey_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
