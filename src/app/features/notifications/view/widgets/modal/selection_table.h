#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <memory>

#include "features/notifications/domain/entities/selection_notification_entity.h"

class QCheckBox;

// The rows of a selection notification: a tick column while editable, then one column per
// detail. Cells show the received values; the ticks and chosen quantities go to the working rows.
class SelectionTableModel : public QAbstractTableModel {
public:
    SelectionTableModel(std::shared_ptr<DynamicSelectionNotificationEntity> notification, bool editable, QObject* parent);

    bool editable() const { return editable_; }
    int detailColumn(int column) const { return editable_ ? column - 1 : column; }
    // A drop-down cell: the detail answers by quantity and the table is editable.
    bool isDropDown(const QModelIndex& index) const;
    void setLanguage(const QString& language);
    void setAllSelected(bool selected);
    bool allSelected() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A received value as the cell shows it: a map's entry for the language (else "en"), else its text.
    static QString cellText(const QJsonValue& value, const QString& language);

private:
    std::shared_ptr<DynamicSelectionNotificationEntity> notification_;
    bool editable_;
    QString language_ = QStringLiteral("en");
};

// The table: the "Name" column 42 % of the width and every other 16.2 %, a drop-down column at
// least as wide as its boxes; drop-down cells hold a quantity box 100 x 30 (1 to N, showing N; a
// spin box above 1,000; text for a value that is no whole number).
class SelectionTable : public QTableView {
public:
    SelectionTable(std::shared_ptr<DynamicSelectionNotificationEntity> notification, QWidget* parent = nullptr);
    SelectionTableModel* tableModel() const { return model_; }
    // The fraction of the width a detail's column takes.
    static double columnFraction(const SelectionDetailEntity& detail);
    QCheckBox* headerCheck() const { return headerCheck_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void layoutColumns();
    void buildEditors();
    std::shared_ptr<DynamicSelectionNotificationEntity> notification_;
    SelectionTableModel* model_ = nullptr;
    QCheckBox* headerCheck_ = nullptr;
};
