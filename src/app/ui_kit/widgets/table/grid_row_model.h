#pragma once

#include <QAbstractTableModel>

#include "ui_kit/widgets/table/grid_column.h"

// The grid's rows under its columns. A page added below the rows it holds goes in with one
// rowsInserted; anything else is one reset.
class GridRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridRowModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridRows& rows() const { return rows_; }
    const GridColumns& columns() const { return columns_; }
    const GridColumn* column(int section) const;
    int sectionOf(const QString& field) const;
    void setColumns(GridColumns columns);
    // Renderers and switches from columns of the same fields, without touching rows or
    // signalling: the view repaints what it shows.
    void syncColumns(const GridColumns& columns);
    // The rows from `from` on, appended.
    void appendRows(const GridRows& rows, qsizetype from);
    void replaceRows(GridRows rows);

private:
    GridColumns columns_;
    GridRows rows_;
};
