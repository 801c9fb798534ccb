#pragma once

#include <QWidget>

#include "features/chats/view/pages/ticket_panel_services.h"

class AppPaginationScrollController;
class AppFeedbackState;
class KitIconButton;
class KitText;
class QListView;
class QStackedWidget;
class SearchComponent;
class TextController;
class TicketsListModel;
class TicketTileDelegate;
struct TicketChatFeatureState;

// The start pane's list: the search bar (a submitted text searches; clearing returns to the
// main list) with the refresh button, and the tickets (loading rows, the empty or error view,
// or the list, paged at 85 % of its extent; the main list also refreshes when pulled down).
class TicketsList : public QWidget {
public:
    // The search text lives in the page's controller, so it outlives the list.
    TicketsList(TicketPanelServices services, TextController* search, QWidget* parent = nullptr);
    ~TicketsList() override;

    QListView* list() const { return list_; }
    TicketsListModel* model() const { return model_; }
    SearchComponent* search() const { return searchField_; }
    QWidget* shownBody() const;
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const TicketChatFeatureState& state);
    void apply();
    void onScrolled();
    void loadMore();

    TicketPanelServices services_;
    TextController* searchText_;
    SearchComponent* searchField_ = nullptr;
    KitIconButton* refresh_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    AppFeedbackState* empty_ = nullptr;
    AppFeedbackState* error_ = nullptr;
    QListView* list_ = nullptr;
    TicketsListModel* model_ = nullptr;
    TicketTileDelegate* tiles_ = nullptr;
    AppPaginationScrollController* paging_ = nullptr;
    int pullStart_ = -1;
    bool pulled_ = false;
};
