#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/inventory/domain/entities/inventory_item_entity.h"

class QPainter;

enum class InventoryStockStatus { outOfStock, low, inStock };

// Whether an item is out of stock, low or in stock, as a chip ("Low · 3") or, in the table, a
// glowing dot and the label alone. One painting routine serves the widget, the list delegates
// and the table cells.
struct InventoryStockPill {
    static constexpr qint64 kDefaultLowThreshold = 5;

    qint64 quantity = 0;
    std::optional<qint64> lowThreshold;  // 5 when absent
    bool showDot = false;                // card style: a dot before the label, no fill
    bool isTable = false;

    // The item's quantity (0 when absent) and its minimum quantity as the threshold.
    static InventoryStockPill fromItem(const InventoryItemEntity& item, bool isTable = false);

    InventoryStockStatus status() const;
    // The chip's label with " · " and the quantity (a left-to-right run); the table's label alone.
    QString label(const QWidget* context) const;
    QColor color(const QWidget* context) const;
    QSize sizeHint(const QWidget* context) const;
    // Centred vertically in `rect`, from its leading edge.
    void paint(QPainter& painter, const QRectF& rect, const QWidget* context) const;
};

// The pill as a widget.
class InventoryStockPillWidget : public QWidget {
public:
    explicit InventoryStockPillWidget(InventoryStockPill pill, QWidget* parent = nullptr);
    void setPill(InventoryStockPill pill);
    const InventoryStockPill& pill() const { return pill_; }
    QString labelText() const { return pill_.label(this); }
    QSize sizeHint() const override { return pill_.sizeHint(this); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InventoryStockPill pill_;
};
