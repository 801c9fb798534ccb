#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include "features/inventory/domain/entities/inventory_item_entity.h"

class QPainter;
class ImageThumb;

// One stock row of the narrow list: the picture, the name and description with the stock pill
// at the end, the identifiers and the price with tax under them. Inactive items at 60 %. One
// painting routine serves the widget and the list delegates; it reacts to no tap.
struct InventoryItemCard {
    static constexpr double kPadding = 12;
    static constexpr double kThumb = 64;
    static constexpr double kRadius = 12;

    // The picture's box inside a card of `rect`.
    static QRectF thumbRect(const QRectF& rect, const QWidget* context);
    static int heightFor(const InventoryItemEntity& item, const QWidget* context);
    // The picture when given, else its placeholder.
    static void paint(QPainter& painter, const QRectF& rect, const InventoryItemEntity& item, const QWidget* context,
                      const QImage& picture = {});
};

// The card as a widget; the picture comes through an ImageThumb over the card's picture box.
class InventoryItemCardWidget : public QWidget {
public:
    explicit InventoryItemCardWidget(InventoryItemEntity item, QWidget* parent = nullptr);
    const InventoryItemEntity& item() const { return item_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(240, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    InventoryItemEntity item_;
    ImageThumb* thumb_;
};
