/*
 * Wraps AppDataGrid for an owner that passes its whole row list again on every change. Rows going
 * in have "_id" renamed to "_key", so that the grid's signature covers every cell, and rows read
 * back through shownRow get "_id" again. Footer renderers are wrapped to receive the shown rows,
 * which is why signals of the view's model refresh the footer. If setInput changes the signature,
 * the configured row is focused later through the event loop.
 */
#include "ui_kit/widgets/table/pos_data_grid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/app_data_table_config.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/grid_footer.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/rows_signature.h"

namespace {
// The kit's grid signs only "_id" when rows carry one; under another internal name every cell counts.
const QString kIdField = QStringLiteral("_id");
// Still begins with an underscore, so isInternalField treats it as internal, yet rowsSignatures
// does not take it for an id.
const QString kKeyField = QStringLiteral("_key");
}  // namespace

void PosDataTableConfig::onLoaded(QWidget* context, AppDataGrid* grid, GridController* controller, PosGridMode mode,
                                  double rowHeight) {
    // The general setup runs first, so the selection and row height set below have the last word
    // here.
    AppDataTableConfig::onLoaded(context, controller);
    QTableView* view = grid->view();
    view->setSelectionBehavior(mode == PosGridMode::selectRow ? QAbstractItemView::SelectRows
                                                              : QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(int(rowHeight));
}

// Turns {_id: 7, qty: 2} into {_key: 7, qty: 2}. Under "_id" only the 7 would be signed, and a
// change of qty to 3 would look like the same list.
GridRows PosDataGrid::keyed(GridRows rows) {
    // The kit looks at the first row only; without "_id" there, it signs every cell already.
    if (rows.isEmpty() || !rows.front().contains(kIdField)) return rows;
    for (GridRow& row : rows) {
        auto it = row.find(kIdField);
        if (it == row.end()) continue;
        // The value is copied out first because erase invalidates the iterator.
        const QVariant id = it.value();
        row.erase(it);
        row.insert(kKeyField, id);
    }
    return rows;
}

// Renames first, so the result follows the same rule as the rows given to the grid. The leading ::
// picks the free function instead of this method.
quint64 PosDataGrid::rowsSignature(const GridRows& rows) { return ::rowsSignature(keyed(rows)); }

PosDataGrid::PosDataGrid(GridColumns columns, GridRows rows, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    AppDataGrid::Options gridOptions;
    const double rowHeight = options_.rowHeight.value_or(PosDataTableConfig::kDefaultRowHeight);
    // Reads grid_, which is assigned once the AppDataGrid constructor has returned, so the
    // callback relies on being called after that.
    gridOptions.onStateManager = [this, rowHeight](GridController* controller) {
        PosDataTableConfig::onLoaded(this, grid_, controller, options_.mode, rowHeight);
        if (options_.onStateManager) options_.onStateManager(controller);
        if (options_.focusRowIndex) {
            const int index = *options_.focusRowIndex;
            // Queued so that the focus moves after the current load step has returned to the event
            // loop. Qt drops the call if this widget is destroyed first.
            QMetaObject::invokeMethod(this, [this, index] { focusRow(index); }, Qt::QueuedConnection);
        }
    };
    grid_ = new AppDataGrid(wrapFooters(std::move(columns)), keyed(std::move(rows)), std::move(gridOptions), this);
    // The baseline for setInput. Left at 0, it would make a first call with equal, non-empty rows
    // count as a change.
    signature_ = grid_->currentSignature();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    if (options_.borderRadius > 0) {
        setObjectName(QStringLiteral("posDataGrid"));
        grid_->view()->setStyleSheet(QStringLiteral("QTableView { border-radius: %1px; }").arg(int(options_.borderRadius)));
    }
    QAbstractItemModel* shown = grid_->view()->model();
    // Sorting reads the cell's value, not its text: 1,250.00 sorts above 7.50.
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(shown)) proxy->setSortRole(Qt::EditRole);
    connect(grid_->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is an index among the shown rows, which shownRow translates back to the source.
        if (index.isValid() && options_.onRowDoubleTap) options_.onRowDoubleTap(index.row());
    });
    // A filter change reaches listeners of the proxy as removed or inserted rows and a sort as a
    // layout change, so these four signals also cover changes that leave the source rows alone.
    connect(shown, &QAbstractItemModel::layoutChanged, this, [this] { refreshFooter(); });
    connect(shown, &QAbstractItemModel::modelReset, this, [this] { refreshFooter(); });
    connect(shown, &QAbstractItemModel::rowsInserted, this, [this] { refreshFooter(); });
    connect(shown, &QAbstractItemModel::rowsRemoved, this, [this] { refreshFooter(); });
}

GridColumns PosDataGrid::wrapFooters(GridColumns columns) const {
    for (GridColumn& column : columns) {
        if (!column.footerRenderer) continue;
        // A copy of the original renderer, taken before the field is overwritten; the wrapper
        // would otherwise end up calling itself. Each call rebuilds the shown rows, once per
        // footer column at every paint.
        auto footer = column.footerRenderer;
        // The kit hands the footer every row; ours sums only what the filters let through.
        column.footerRenderer = [this, footer](const GridRows&) { return footer(shownRows()); };
    }
    return columns;
}

void PosDataGrid::refreshFooter() {
    if (grid_ && grid_->footer()) grid_->footer()->refresh();
}

void PosDataGrid::setInput(GridColumns columns, GridRows rows) {
    grid_->setInput(wrapFooters(std::move(columns)), keyed(std::move(rows)));
    const quint64 signature = grid_->currentSignature();
    // A list that only grew has a new signature too, so it also ends with the configured row
    // focused.
    const bool changed = signature != signature_;
    signature_ = signature;
    if (changed && options_.focusRowIndex) {
        const int index = *options_.focusRowIndex;
        QMetaObject::invokeMethod(this, [this, index] { focusRow(index); }, Qt::QueuedConnection);
    }
}

int PosDataGrid::shownCount() const { return grid_->view()->model()->rowCount(); }

std::optional<GridRow> PosDataGrid::shownRow(int shownIndex) const {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(grid_->view()->model());
    if (!proxy || shownIndex < 0 || shownIndex >= proxy->rowCount()) return std::nullopt;
    // Sorting and filtering separate the two indexes: shown row 0 may be source row 5.
    const QModelIndex source = proxy->mapToSource(proxy->index(shownIndex, 0));
    if (!source.isValid() || source.row() >= grid_->model()->rows().size()) return std::nullopt;
    GridRow row = grid_->model()->rows()[source.row()];
    // Undoes keyed() on the copy, so callers see "_id" while the grid's own row keeps "_key".
    if (auto it = row.find(kKeyField); it != row.end()) {
        const QVariant id = it.value();
        row.erase(it);
        row.insert(kIdField, id);
    }
    return row;
}

GridRows PosDataGrid::shownRows() const {
    GridRows rows;
    const int count = shownCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        if (auto row = shownRow(i)) rows.push_back(std::move(*row));
    return rows;
}

void PosDataGrid::focusRow(int index) {
    QAbstractItemModel* shown = grid_->view()->model();
    // Sorting reads the cell's value, not its text: 1,250.00 sorts above 7.50.
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(shown)) proxy->setSortRole(Qt::EditRole);
    const int count = shown->rowCount();
    // Has to come before the clamp, whose upper bound would be -1 for an empty grid, below its
    // lower bound. With 4 rows, index 9 becomes 3 and -1 becomes 0.
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    // Looks for the first column that is not hidden, since the view cannot scroll to a cell in a
    // hidden one. If all are hidden, nothing is focused.
    int column = 0;
    while (column < shown->columnCount() && grid_->view()->isColumnHidden(column)) ++column;
    if (column >= shown->columnCount()) return;
    const QModelIndex cell = shown->index(index, column);
    grid_->view()->setCurrentIndex(cell);
    grid_->view()->scrollTo(cell);
}

void PosDataGrid::doubleTapShown(int shownIndex) {
    if (options_.onRowDoubleTap && shownIndex >= 0 && shownIndex < shownCount()) options_.onRowDoubleTap(shownIndex);
}
