#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "features/orders_management/domain/entities/order_item_entity.h"

// The check state and available quantity of each item of the availability check, by index.
struct ItemSelectionState {
    std::vector<bool> checked;
    std::vector<int> quantities;
    // Every item that can be chosen is checked (none can: false).
    bool allChecked(const QList<OrderItemEntity>& items) const;
};

// The items of the wide table: check box (editing only), name, SKU, type, quantity, unit price
// (not while editing) and total.
class OrderItemsTableModel : public QAbstractTableModel {
public:
    enum Column { check, name, sku, type, quantity, unitPrice, total, columnCount_ };

    OrderItemsTableModel(const QList<OrderItemEntity>& items, const ItemSelectionState& selection, QObject* parent = nullptr);

    void setLanguage(bool arabic, QString languageCode);
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void refresh();
    const OrderItemEntity& itemAt(int row) const { return items_.at(row); }
    const ItemSelectionState& selection() const { return selection_; }
    bool arabic() const { return arabic_; }
    QString languageCode() const { return languageCode_; }
    const QList<OrderItemEntity>& items() const { return items_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The shown text of each cell (the SKU or "—", the quantity, the price, the total).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QList<OrderItemEntity>& items_;
    const ItemSelectionState& selection_;
    bool editable_ = false;
    bool arabic_ = false;
    QString languageCode_ = QStringLiteral("en");
};

// The table itself: rows painted by its delegate, every other row tinted, columns sized by
// their shares; while editing a tap on a row toggles it and the quantity cells hold editors.
class OrderItemsTable : public QTableView {
public:
    struct Callbacks {
        std::function<void(int)> toggle;
        std::function<void()> toggleAll;
        std::function<void(int, int)> setQuantity;
    };
    OrderItemsTable(const QList<OrderItemEntity>& items, const ItemSelectionState& selection, Callbacks callbacks,
                    QWidget* parent = nullptr);

    OrderItemsTableModel* itemsModel() const { return model_; }
    void setEditable(bool editable);
    // Repaints the checks and quantities after a change of the selection.
    void selectionChanged_();
    // The copy glyph of a row's SKU, in viewport coordinates.
    QRect skuCopyRect(int row) const;
    int fullHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutColumns();
    void placeEditors();

    OrderItemsTableModel* model_;
    Callbacks callbacks_;
};
