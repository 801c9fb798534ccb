/*
 * Drives the table view on behalf of code that knows columns by field name. Each call looks up the
 * field's section in the model and then changes the view's header, or passes a filter to the
 * proxy. Hiding and freezing refit the widths before changed() is emitted, so listeners see the
 * final layout.
 */
#include "ui_kit/widgets/table/grid_controller.h"

#include <QHeaderView>
#include <QTableView>

#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_row_model.h"

GridController::GridController(AppDataGrid* grid, QTableView* view, GridRowModel* model, GridFilterProxy* proxy)
    : QObject(grid), grid_(grid), view_(view), model_(model), proxy_(proxy) {}

AppDataGrid* GridController::grid() const { return grid_.data(); }

const GridColumns& GridController::columns() const { return model_->columns(); }

int GridController::section(const QString& field) const { return model_->sectionOf(field); }

// An unknown field has a negative section and counts as shown.
bool GridController::isHidden(const QString& field) const {
    const int s = section(field);
    return s >= 0 && view_->isColumnHidden(s);
}

void GridController::hideColumn(const QString& field, bool hide) {
    const int s = section(field);
    // Asking for the state a column already has ends here, without a refit or a signal.
    if (s < 0 || view_->isColumnHidden(s) == hide) return;
    view_->setColumnHidden(s, hide);
    fitColumnsToWidth();  // the automatic size comes back after a column is hidden or shown
    Q_EMIT changed();
}

void GridController::freezeColumn(const QString& field, GridColumnFreeze freeze) {
    const int s = section(field);
    if (s < 0) return;
    // A frozen column stands first (or last) in the header's order.
    QHeaderView* h = view_->horizontalHeader();
    const int from = h->visualIndex(s);
    // Moves the visual position; the section number s stays the model's. With s = 2 of five
    // columns, freezing to the end gives position 4, and unfreezing moves it back to position 2.
    if (freeze == GridColumnFreeze::start) h->moveSection(from, 0);
    else if (freeze == GridColumnFreeze::end) h->moveSection(from, h->count() - 1);
    else h->moveSection(from, s);
    view_->setProperty(("frozen_" + field).toUtf8().constData(), int(freeze));
    fitColumnsToWidth();
    Q_EMIT changed();
}

GridColumnFreeze GridController::frozen(const QString& field) const {
    // A property that was never set reads as 0, which is GridColumnFreeze::none.
    return GridColumnFreeze(view_->property(("frozen_" + field).toUtf8().constData()).toInt());
}

void GridController::autoFitColumn(const QString& field) {
    const int s = section(field);
    if (s < 0 || view_->isColumnHidden(s)) return;
    view_->resizeColumnToContents(s);
    const GridColumn& c = model_->columns()[s];
    // Narrow content must not take the column below its minimum width.
    if (view_->columnWidth(s) < c.minWidth) view_->setColumnWidth(s, int(c.minWidth));
}

// Widens but never shrinks. Three shown columns of 150 in a viewport of 1000 give a scale of about
// 2.22 and 333 pixels each, 999 in all; the last one then gets the missing pixel and becomes 334.
void GridController::fitColumnsToWidth() {
    const int available = view_->viewport()->width();
    // From the widths the columns have now (set, or fitted to their content).
    double total = 0;
    for (int i = 0; i < model_->columns().size(); ++i)
        if (!view_->isColumnHidden(i)) total += view_->columnWidth(i);
    if (total <= 0 || available <= 0) return;
    const double scale = available / total;
    if (scale <= 1.0) return;  // wider than the space: the grid scrolls
    int used = 0, last = -1;
    for (int i = 0; i < model_->columns().size(); ++i) {
        if (view_->isColumnHidden(i)) continue;
        const GridColumn& c = model_->columns()[i];
        // The minimum width can lift a column above its share, so the sum may pass the viewport;
        // then nothing is added at the end.
        const int w = int(std::max(c.minWidth, view_->columnWidth(i) * scale));
        view_->setColumnWidth(i, w);
        used += w;
        last = i;
    }
    if (last >= 0 && used < available) view_->setColumnWidth(last, view_->columnWidth(last) + available - used);
}

// An unknown field falls back to contains, as a text column does.
GridFilterType GridController::defaultFilterType(const QString& field) const {
    const int s = section(field);
    return s >= 0 && model_->columns()[s].type == GridColumnType::number ? GridFilterType::greaterThanOrEqualTo
                                                                         : GridFilterType::contains;
}

void GridController::setFilter(const QString& field, GridFilterProxy::Filter filter) {
    proxy_->setFilter(field, std::move(filter));
    Q_EMIT changed();
}

void GridController::resetFilter(const QString& field) {
    proxy_->resetFilter(field);
    Q_EMIT changed();
}

// Selection stays on in spite of the name: one whole row at a time.
void GridController::setSelectingNone() {
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
}

bool GridController::hasFocus() const { return view_->hasFocus(); }

QModelIndex GridController::currentCell() const { return view_->currentIndex(); }

void GridController::clearCurrentCell() {
    // With the selection model's signals blocked, listeners do not hear of the clearing. The view
    // is not told either, so the viewport is repainted by hand; otherwise the old highlight could
    // linger.
    const QSignalBlocker block(view_->selectionModel());
    view_->selectionModel()->clear();
    view_->viewport()->update();
}
