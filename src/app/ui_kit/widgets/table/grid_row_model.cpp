/*
 * Serves rows and columns to Qt's views as a table, finding each cell by the column's field name
 * in the row's map. Row changes and setColumns run between the begin and end calls that Qt
 * requires, as a reset or as an insertion at the end. syncColumns is the exception: it edits
 * columns in place and signals nothing.
 */
#include "ui_kit/widgets/table/grid_row_model.h"

QVariant GridRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size()) return {};
    const GridColumn& c = columns_[index.column()];
    const GridRow& row = rows_[index.row()];
    switch (role) {
        case Qt::DisplayRole: return gridCellText(c, row);
        // The raw value, unformatted, which makes this role fit for sorting numbers; a missing
        // field gives an invalid QVariant.
        case Qt::EditRole: return row.value(c.field);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (c.type == GridColumnType::number ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter));
        default: return {};
    }
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[section].title;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags GridRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = columns_[index.column()];
    if (c.enableEditing && !c.readOnly) f |= Qt::ItemIsEditable;
    return f;
}

// The pointer leads into columns_, so it must not be kept across setColumns.
const GridColumn* GridRowModel::column(int section) const {
    return section >= 0 && section < columns_.size() ? &columns_[section] : nullptr;
}

int GridRowModel::sectionOf(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field) return i;
    return -1;
}

void GridRowModel::setColumns(GridColumns columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

// Columns are matched by field. Order, titles and the other settings stay as they are, and a
// column whose field is not given keeps its old renderers.
void GridRowModel::syncColumns(const GridColumns& columns) {
    for (GridColumn& mine : columns_)
        for (const GridColumn& given : columns)
            if (given.field == mine.field) {
                mine.renderer = given.renderer;
                mine.footerRenderer = given.footerRenderer;
                mine.enableDropToResize = given.enableDropToResize;
                mine.enableFilterMenuItem = given.enableFilterMenuItem;
                mine.enableHideColumnMenuItem = given.enableHideColumnMenuItem;
                break;
            }
}

// `rows` is the whole new list, and `from` should equal the number of rows held. Holding 50 and
// given 80 with from = 50, it announces rows 50 to 79 and appends those 30.
void GridRowModel::appendRows(const GridRows& rows, qsizetype from) {
    // With nothing to add, the announced range would end before it starts, which beginInsertRows
    // does not allow.
    if (from >= rows.size()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - from) - 1);
    rows_.reserve(rows.size());
    for (qsizetype i = from; i < rows.size(); ++i) rows_.append(rows[i]);
    endInsertRows();
}

void GridRowModel::replaceRows(GridRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}
