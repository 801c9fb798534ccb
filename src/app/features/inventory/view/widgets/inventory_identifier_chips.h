#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include "features/inventory/domain/entities/inventory_item_entity.h"

class QPainter;

// An item's SKU (a tag glyph) and barcode (a barcode glyph), trimmed, one under the other 4
// apart, in the monospace family; nothing when both are blank. Codes read left to right.
struct InventoryIdentifierChips {
    static constexpr double kIcon = 12;
    static constexpr double kGap = 4;

    QString sku;
    QString barcode;

    static InventoryIdentifierChips of(const InventoryItemEntity& item);
    bool isEmpty() const { return sku.isEmpty() && barcode.isEmpty(); }
    QFont font(const QWidget* context) const;
    QSize sizeHint(const QWidget* context) const;
    // From the top of `rect` at its leading edge; a code too long fades at the end.
    void paint(QPainter& painter, const QRectF& rect, const QWidget* context) const;
};

class InventoryIdentifierChipsWidget : public QWidget {
public:
    explicit InventoryIdentifierChipsWidget(const InventoryItemEntity& item, QWidget* parent = nullptr);
    const InventoryIdentifierChips& chips() const { return chips_; }
    QSize sizeHint() const override { return chips_.sizeHint(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InventoryIdentifierChips chips_;
};
