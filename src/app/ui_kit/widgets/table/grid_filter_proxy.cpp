/*
 * Keeps at most one filter per field and hides the source rows that fail one of them. setFilter
 * and resetFilter change the map and invalidate the proxy, which makes Qt ask filterAcceptsRow
 * again; that in turn hands cells to passes. Filters on different fields must all hold, while the
 * one under the empty field needs a match in just one column.
 */
#include "ui_kit/widgets/table/grid_filter_proxy.h"

#include "ui_kit/widgets/table/grid_row_model.h"

void GridFilterProxy::setFilter(const QString& field, Filter filter) {
    // An empty value removes the filter. If it were stored, greaterThan would hide every row,
    // because empty text converts to no number.
    if (filter.value.isEmpty()) filters_.remove(field);
    else filters_.insert(field, std::move(filter));
    invalidateFilter();
}

void GridFilterProxy::resetFilter(const QString& field) {
    if (!filters_.contains(field)) return;
    filters_.remove(field);
    invalidateFilter();
}

std::optional<GridFilterProxy::Filter> GridFilterProxy::filterOf(const QString& field) const {
    const auto it = filters_.constFind(field);
    if (it == filters_.cend()) return std::nullopt;
    return *it;
}

bool GridFilterProxy::passes(const QString& text, const QVariant& value, const Filter& f) {
    switch (f.type) {
        case GridFilterType::contains: return text.contains(f.value, Qt::CaseInsensitive);
        case GridFilterType::equals: return text.compare(f.value, Qt::CaseInsensitive) == 0;
        case GridFilterType::startsWith: return text.startsWith(f.value, Qt::CaseInsensitive);
        case GridFilterType::endsWith: return text.endsWith(f.value, Qt::CaseInsensitive);
        default: break;
    }
    // The ordering types compare the raw cell value, not its formatted text. Both sides must
    // convert to a number, so a blank or textual cell fails.
    bool okCell = false, okWanted = false;
    const double cell = value.toDouble(&okCell);
    const double wanted = f.value.toDouble(&okWanted);
    if (!okCell || !okWanted) return false;
    switch (f.type) {
        case GridFilterType::greaterThan: return cell > wanted;
        case GridFilterType::greaterThanOrEqualTo: return cell >= wanted;
        case GridFilterType::lessThan: return cell < wanted;
        case GridFilterType::lessThanOrEqualTo: return cell <= wanted;
        default: return false;
    }
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (filters_.isEmpty()) return true;
    // The cast is unchecked: the source model has to be a GridRowModel.
    const auto* model = static_cast<const GridRowModel*>(sourceModel());
    const GridRow& row = model->rows()[sourceRow];
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        if (it.key().isEmpty()) {
            bool any = false;
            for (const GridColumn& c : model->columns())
                if (!isInternalField(c.field) && passes(gridCellText(c, row), row.value(c.field), *it)) any = true;
            if (!any) return false;
            continue;
        }
        const int section = model->sectionOf(it.key());
        // A filter whose field has no column is ignored rather than hiding every row.
        if (section < 0) continue;
        const GridColumn& c = model->columns()[section];
        if (!passes(gridCellText(c, row), row.value(c.field), *it)) return false;
    }
    return true;
}
