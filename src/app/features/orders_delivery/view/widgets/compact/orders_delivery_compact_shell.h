#pragma once

#include <QPointer>
#include <QWidget>

#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppPullToRefresh;
class AppSearchBar;
class CompactAppBar;
class DraggableSheetController;
class DraggableSheetLayout;
class KitText;
class QHBoxLayout;
class QStackedWidget;
class TextController;

namespace delivery {

class DeliveryFilterButton;
class OrderActionSlider;
class OrdersDeliveryPage;
class OrdersListView;
class OrdersStatisticsSlider;

// The compact delivery list: a centred "Order Delivery" bar whose back goes to the landing
// page; behind a draggable sheet a two-page carousel (quick actions, statistics) with its page
// bars; in the sheet the search row (each change searches at once), the status chips (or
// "Search result" while searching) and the list, which pull to refresh reloads while not
// searching. It asks for the list once when made.
class OrdersDeliveryCompactShell : public QWidget {
public:
    explicit OrdersDeliveryCompactShell(OrdersDeliveryPage* page, QWidget* parent = nullptr);
    ~OrdersDeliveryCompactShell() override;

    CompactAppBar* appBar() const { return appBar_; }
    DraggableSheetLayout* sheetLayout() const { return sheet_; }
    DraggableSheetController* sheetController() const { return controller_; }
    AppSearchBar* searchBar() const { return search_; }
    TextController* searchText() const { return text_; }
    OrdersListView* listView() const { return list_; }
    QWidget* chips() const { return chips_; }
    KitText* searchResultLabel() const { return searchLabel_; }
    int carouselPage() const { return page_index_; }
    void setCarouselPage(int index);
    OrderActionSlider* actionSlider() const { return actions_; }
    OrdersStatisticsSlider* statisticsSlider() const { return statistics_; }
    AppPullToRefresh* pullToRefresh() const { return pull_; }
    // A chip's tap: nothing while the field has focus; otherwise the search text is cleared and
    // the status selected.
    void tapChip(const StatusEntry& status);
    void openFilters();
    // The field's tap: with empty text the selection returns to "all".
    void onFieldTapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void render(const OrdersDeliveryState& state);
    void renderChips(const OrdersDeliveryState& state);
    void onFocus(bool focused);
    void openSheet();
    QWidget* buildBackground();
    QWidget* buildSheet(QWidget* parent);

    OrdersDeliveryPage* page_;
    CompactAppBar* appBar_ = nullptr;
    DraggableSheetController* controller_ = nullptr;
    DraggableSheetLayout* sheet_ = nullptr;
    TextController* text_ = nullptr;
    AppSearchBar* search_ = nullptr;
    DeliveryFilterButton* filter_ = nullptr;
    QWidget* chips_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    KitText* searchLabel_ = nullptr;
    OrdersListView* list_ = nullptr;
    AppPullToRefresh* pull_ = nullptr;
    QStackedWidget* carousel_ = nullptr;
    QWidget* bars_ = nullptr;
    OrderActionSlider* actions_ = nullptr;
    OrdersStatisticsSlider* statistics_ = nullptr;
    int page_index_ = 0;
    QList<StatusEntry> chipStatuses_;
    StatusEntry chipSelected_;
    bool chipsRendered_ = false;
    bool chipsFailed_ = false;
    bool pressed_ = false;
    double pressX_ = 0;
};

}  // namespace delivery
