#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/table/grid_column.h"

class GridController;
class GridFilterProxy;
class GridFooter;
class GridRowModel;
class QLineEdit;
class QMenu;
class QTableView;

// The kit's table: a table view over a row model that follows new input without rebuilding:
// a page below the current rows is appended, other changes refill it once, equal rows only
// renew the renderers. Rows change at the end of the frame; a text field that has the focus
// keeps it, with its selection, and the grid does not take it meanwhile.
class AppDataGrid : public QWidget {
public:
    struct Options {
        std::function<void(const GridRow&)> onSelected{};
        std::function<void(GridController*)> onStateManager{};
        QWidget* noRowsWidget = nullptr;
    };
    AppDataGrid(GridColumns columns, GridRows rows, Options options, QWidget* parent = nullptr);
    ~AppDataGrid() override;

    // A rebuild by the owner with new columns and rows.
    void setInput(GridColumns columns, GridRows rows);
    // Sorts the rows on screen by a sortable column's values; the same column again reverses the
    // order. A tap on a sortable column's title does the same. Taps map back through the sort.
    void sortBy(int section, std::optional<Qt::SortOrder> order = std::nullopt);
    // Runs a scheduled row sync now instead of at the end of the frame.
    void syncNow();
    bool syncScheduled() const { return syncScheduled_; }
    quint64 currentSignature() const { return rowsSignature_; }

    GridController* controller() const { return controller_; }
    GridRowModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    GridFooter* footer() const { return footer_; }
    // The entries of a column's header menu, as offered (empty without the column's menu).
    QStringList columnMenuEntries(const QString& field) const;
    // The header menu of a column, built but not shown.
    QMenu* buildColumnMenu(const QString& field);
    void setGridFont(const QFont& font);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void attach(GridController* controller);
    void managerChanged();
    void runSync();
    void blockFocusWhileTyping(QWidget* field);
    void restyle();
    void updateNoRows();
    void openFilter(const QString& field);
    void openSetColumns();

    Options options_;
    GridColumns inputColumns_;
    GridRows inputRows_;
    GridRowModel* model_;
    GridFilterProxy* proxy_;
    QTableView* view_;
    GridFooter* footer_;
    GridController* controller_ = nullptr;
    quint64 rowsSignature_ = 0;   // of the latest input
    quint64 heldSignature_ = 0;   // of the rows the model holds
    quint64 pendingPrefix_ = 0;   // of the latest input's first rows, as many as the model holds
    bool syncing_ = false;
    bool syncScheduled_ = false;
    bool clearing_ = false;
    bool hadFocus_ = false;
    QPointer<QWidget> typingField_;
    bool restyling_ = false;
};
