#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

#include "ui_kit/widgets/table/grid_column.h"

class AppDataGrid;
class AppSearchBar;
class AppToolbarIconButton;
class Clock;
class GridController;
class LinearProgressLine;
class QMenu;
class QStackedLayout;
class QVBoxLayout;
class TextController;

// The card around a data grid: a toolbar with the search bar, the caller's actions and the
// "Columns" menu; loading, error and empty bodies before the grid first shows; afterwards the
// grid keeps its last rows while a page loads (a line over it) or a load fails (the error
// widget over it). Columns the user hid stay hidden in a grid made under a new key.
class AppDataTableCard : public QWidget {
public:
    struct Options {
        std::function<void(const GridRow&)> onSelected{};
        std::function<void(GridController*)> onLoaded{};
        TextController* searchController = nullptr;
        QString searchHint{};
        std::function<void(const QString&)> onSearchChanged{};
        QWidget* toolbarActions = nullptr;
        QWidget* footer = nullptr;
        QWidget* loadingWidget = nullptr;
        QWidget* emptyWidget = nullptr;
        Clock* clock = nullptr;
    };
    // What the owner gives on every rebuild.
    struct Input {
        GridColumns columns{};
        GridRows rows{};
        QString gridKey{};
        bool isLoading = false;
        QWidget* errorWidget = nullptr;  // taken over by the card
    };
    AppDataTableCard(Options options, Input input, QWidget* parent = nullptr);
    ~AppDataTableCard() override;

    void setInput(Input input);

    AppSearchBar* searchBar() const { return search_; }
    AppToolbarIconButton* columnsButton() const { return columnsButton_; }
    AppDataGrid* grid() const { return grid_; }
    GridController* stateManager() const;
    bool gridShown() const { return gridShown_; }
    const QSet<QString>& hiddenFields() const { return hiddenFields_; }
    // What the body shows now.
    enum class Body { loading, error, empty, grid };
    Body body() const;
    bool progressShown() const;
    bool errorOverGridShown() const;
    // The columns menu: one entry per column whose field does not begin with "_".
    struct MenuEntry {
        QString field;
        QString label;
        bool visible;
    };
    QList<MenuEntry> columnsMenuEntries() const;
    QMenu* buildColumnsMenu();
    void toggleColumn(const QString& field);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeProgress();
    void render();
    void onStateManager(GridController* manager);
    void showBodyWidget(QWidget* w);

    Options options_;
    Input input_;
    AppSearchBar* search_;
    AppToolbarIconButton* columnsButton_;
    QStackedLayout* body_;
    QWidget* gridHost_;
    QVBoxLayout* gridColumn_;
    QWidget* overGrid_;  // the progress line or the error widget, over the grid's top edge
    LinearProgressLine* progress_;
    QPointer<QWidget> errorWidget_;
    AppDataGrid* grid_ = nullptr;
    QString gridKey_;
    QPointer<GridController> stateManager_;
    QSet<QString> hiddenFields_;
    GridColumns lastColumns_;
    GridRows lastRows_;
    bool gridShown_ = false;
    std::unique_ptr<TextController> ownSearch_;
};
