#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_state.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/table/grid_controller.h"

class AnchoredPopup;
class AppToolbarIconButton;
class Clock;
class GridController;
class InventoryActiveFiltersBar;
class InventoryDataTable;
class InventoryFilterButton;
class QStackedLayout;
class QVBoxLayout;

// The wide body: one card with the toolbar (the search field, the filter button, "Columns"),
// the listening banner and the applied filters, then the stock table or its state. The user's
// hidden columns live as long as the card and go to every new grid.
class InventoryTwoPaneBody : public QWidget {
public:
    InventoryTwoPaneBody(InventoryBloc& bloc, Clock& clock, QWidget* searchBar, QWidget* parent = nullptr);

    // The listening banner while inline listening runs, else none (the card takes it).
    void setScanBanner(QWidget* banner);
    AppToolbarIconButton* columnsButton() const { return columns_; }
    InventoryDataTable* table() const { return table_; }
    InventoryFilterButton* filterButton() const { return filter_; }
    const QSet<QString>& hiddenColumns() const { return hidden_; }
    GridController* stateManager() const { return stateManager_; }
    QWidget* stateWidget() const { return stateWidget_; }
    AnchoredPopup* columnsMenu() const { return menu_; }
    void openColumnsMenu();
    void toggleColumn(const QString& field);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void onStateManager(GridController* controller);
    void showState(QWidget* widget);

    QPointer<InventoryBloc> bloc_;
    Clock& clock_;
    InventoryScopeState shownStock_;
    InventoryFilterListsState shownLists_;
    QString shownLanguage_;
    QSet<QString> hidden_;
    QPointer<GridController> stateManager_;
    QVBoxLayout* toolbar_;
    QPointer<QWidget> banner_;
    InventoryFilterButton* filter_;
    AppToolbarIconButton* columns_;
    InventoryActiveFiltersBar* filtersBar_;
    QVBoxLayout* body_;
    InventoryDataTable* table_ = nullptr;
    QWidget* stateWidget_ = nullptr;
    QPointer<AnchoredPopup> menu_;
};
