#pragma once

#include <QMap>
#include <QSortFilterProxyModel>

enum class GridFilterType { contains, equals, startsWith, endsWith, greaterThan, greaterThanOrEqualTo, lessThan, lessThanOrEqualTo };

// The grid's column filters over its row model: each filtered field keeps the rows whose cell
// passes; the empty field stands for all columns.
class GridFilterProxy : public QSortFilterProxyModel {
public:
    struct Filter {
        GridFilterType type = GridFilterType::contains;
        QString value;
    };
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilter(const QString& field, Filter filter);
    void resetFilter(const QString& field);
    bool hasFilter(const QString& field) const { return filters_.contains(field); }
    std::optional<Filter> filterOf(const QString& field) const;
    static bool passes(const QString& cellText, const QVariant& cellValue, const Filter& filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QMap<QString, Filter> filters_;
};
