#pragma once

#include <QRectF>

#include "features/point_of_sale/domain/entities/pos_item_entity.h"
#include "features/point_of_sale/view/widgets/quantity_stepper.h"

class QPainter;
class QWidget;

// One product of the catalog as a card: picture, name, description, price and the quantity
// stepper. The catalog's list view draws only the cards in view, through this painter.
struct ProductCard {
    enum class Look { wide, narrow };
    // The wide card when the window is at least 700 wide and the list is not narrow.
    static Look lookFor(const QWidget* themed, bool isNarrow);
    static void paint(QPainter& painter, const QRectF& rect, const PosItemEntity& item, int quantity, Look look,
                      const QWidget* themed);
    // Where the stepper stands in a card.
    static QRectF stepperRect(const QRectF& rect, Look look, bool rtl);
};
