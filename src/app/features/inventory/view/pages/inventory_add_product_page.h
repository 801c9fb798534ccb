#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/pages/inventory_page_services.h"
#include "features/inventory/view/state/inventory_state.h"

class AddProductResultList;
class AddProductTile;
class AppPageFrame;
class AppSearchBar;
class AppToolbarIconButton;
class ClockTimer;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TextController;

// Adds stock from the source location's catalog: search mode lists matching items as tiles;
// scan mode takes codes from a keyboard scanner, reviews the matching item and lists what was
// added. Shown routed (with its app bar) or in a side sheet (its own header).
class InventoryAddProductPage : public QWidget {
public:
    enum class Mode { search, scan };
    // One item added in scan mode.
    struct RecentScan {
        InventoryItemEntity item;
        qint64 quantity = 0;
    };
    static constexpr std::chrono::milliseconds kRepeatWindow{2000};
    static constexpr std::chrono::milliseconds kErrorShown{4000};

    InventoryAddProductPage(InventoryPageServices services, bool modal, QWidget* parent = nullptr);
    ~InventoryAddProductPage() override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool isListening() const { return bool(stopListening_); }
    const std::optional<InventoryItemEntity>& reviewedItem() const { return reviewed_; }
    const std::optional<QString>& scanErrorCode() const { return scanError_; }
    const QList<RecentScan>& recentScans() const { return recent_; }
    TextController* searchText() const { return search_; }
    AppSearchBar* searchBar() const { return searchBar_; }
    AppToolbarIconButton* scanButton() const { return scanButton_; }
    AddProductResultList* results() const { return results_; }
    AddProductTile* reviewTile() const { return reviewTile_; }
    QWidget* content() const { return content_; }

    // A code from the keyboard scanner (trimmed, not blank).
    QCoro::Task<> onScanned(QString code);
    void back();

private:
    void buildFrame();
    void buildSearchRow();
    void render();
    void renderSearch();
    void renderScan();
    void showContent(QWidget* widget);
    void showScanError(const QString& code);
    void onState();
    void startListening();
    void stopListening();

    InventoryPageServices services_;
    QPointer<InventoryBloc> bloc_;
    Clock& clock_;
    bool modal_;
    QWidget* body_ = nullptr;
    QPointer<QWidget> frame_;
    QString frameLanguage_;
    Mode mode_ = Mode::search;
    TextController* search_;
    QVBoxLayout* column_;
    QWidget* searchRow_ = nullptr;
    AppSearchBar* searchBar_ = nullptr;
    AppToolbarIconButton* scanButton_ = nullptr;
    QVBoxLayout* contentHost_ = nullptr;
    QWidget* content_ = nullptr;
    AddProductResultList* results_ = nullptr;
    AddProductTile* reviewTile_ = nullptr;
    InventoryScopeState shownCatalog_;
    QString shownLanguage_;
    InventoryAddProductState lastAction_;
    std::optional<InventoryItemEntity> reviewed_;
    // Items this page reviewed and sent an add for, each with its own count of answers awaited.
    struct ReviewAdd {
        InventoryItemEntity item;
        int count = 0;
    };
    QHash<qint64, ReviewAdd> reviewAdds_;
    std::optional<QString> scanError_;
    std::unique_ptr<ClockTimer> errorTimer_;
    QList<RecentScan> recent_;
    bool processing_ = false;
    std::optional<QString> lastCode_;
    std::optional<std::chrono::milliseconds> lastScanAt_;
    std::function<void()> stopListening_;
    bool closing_ = false;
};
