#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/helpers/failure.h"
#include "features/orders_management/view/state/orders_state.h"

class AppActionButton;
class AppFeedbackState;
class ListErrorView;
class AppSearchBar;
class Clock;
class KitText;
class OrdersBloc;
class QListView;
class QStackedLayout;
class TextController;
class DriverCardModel;

// The drivers of the location as selectable cards in a grid (two columns from a 640 wide
// window, one below) under a search bar, with "Assign" for the chosen one. Nearing the end
// (240 px) asks for the next page once; "Re-try" reloads with the bar's text.
class AssignDriverDrawer : public QWidget {
public:
    struct Callbacks {
        std::function<void(const DriverEntity&)> onSelect;
        std::function<void(const QString&)> onSearch;
        std::function<void()> onLoadMore;
        std::function<void(const QString&)> onRetry;
    };
    enum class Stage { skeleton, error, empty, grid };
    static constexpr int kLoadMoreExtent = 240;

    AssignDriverDrawer(Callbacks callbacks, bool compact, Clock* clock, QWidget* parent = nullptr);
    ~AssignDriverDrawer() override;

    void setSection(const DriversSection& section);
    // A note under the grid (the changed-order text); empty hides it.
    void setNote(const QString& note);

    Stage stage() const { return stage_; }
    std::optional<DriverEntity> selectedDriver() const { return selected_; }
    void selectRow(int row);
    QListView* grid() const { return grid_; }
    AppSearchBar* searchBar() const { return search_; }
    AppActionButton* assignButton() const { return assign_; }
    // The error state's "Re-try", while the list has failed.
    QWidget* retryButton() const;
    KitText* note() const { return note_; }
    int columns() const;
    QSize cardSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScroll();
    void relayoutGrid();
    void render();
    void showError(const Failure& failure);

    Callbacks callbacks_;
    bool compact_;
    DriversSection section_;
    std::optional<DriverEntity> selected_;
    Stage stage_ = Stage::skeleton;
    std::unique_ptr<TextController> controller_;
    AppSearchBar* search_;
    QStackedLayout* stack_;
    QListView* grid_;
    DriverCardModel* model_;
    QWidget* skeleton_;
    QWidget* errorView_;
    ListErrorView* error_ = nullptr;
    std::optional<Failure> shownFailure_;
    AppFeedbackState* empty_;
    QWidget* moreSpinner_;
    KitText* note_;
    AppActionButton* assign_;
};

// The "Assign Driver" modal's content: the drawer over the state holder's drivers. Assigning
// sends AssignDriver once, for the order as the state now holds it (refused with the changed
// text when it no longer waits for a driver); a success flashes the server's message and closes
// the route, a failure flashes and stays. It closes when the state holder goes.
class AssignDriverFlow : public QWidget {
public:
    AssignDriverFlow(QPointer<OrdersBloc> bloc, OrderPtr order, bool compact, Clock* clock, QWidget* parent = nullptr);

    // Restarts the drivers list and opens the modal; returns its content.
    static AssignDriverFlow* open(QWidget* context, QPointer<OrdersBloc> bloc, OrderPtr order, bool compact,
                                  Clock* clock = nullptr);

    AssignDriverDrawer* drawer() const { return drawer_; }
    bool isSubmitted() const { return submitted_; }

private:
    void assign(const DriverEntity& driver);
    void follow();
    void closeRoute();

    QPointer<OrdersBloc> bloc_;
    OrderPtr order_;
    AssignDriverDrawer* drawer_;
    bool submitted_ = false;
    DriversSection last_;
};
