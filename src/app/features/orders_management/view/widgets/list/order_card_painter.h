#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <vector>

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"

class QPainter;
class QWidget;

// One order card, laid out and painted by one routine for the list delegate and the widget:
// the desktop form (wide list pane: reference, date and live flag, a wrapping chip row, the
// total, a selected frame) and the compact form (narrow and mobile lists: kind chip, status,
// parent and item chips, "View Details"). `context` is the widget the card stands in (theme,
// language, direction); `now` is the caller's clock reading.
class OrderCardPainter {
public:
    enum class Form { desktop, compact };

    struct Chip {
        OrderChipLook look;
        QRectF rect;
    };
    // Every box of one card, in the card's coordinates (mirrored in right-to-left).
    struct Layout {
        QRectF frame;
        QRectF tile;
        QRectF reference;
        QRectF date;
        QRectF calendar;
        QRectF flag;  // empty without a flag or in the compact form
        std::vector<Chip> chips;
        QRectF total;      // desktop, main orders
        QRectF link;       // compact: "View Details"
        QRectF typeChip;   // compact
        double height = 0;
    };

    static constexpr double kPadding = 16;
    static constexpr double kTile = 40;
    static constexpr double kRadius = 14;

    static Layout layout(const OrderEntity& order, Form form, const QRectF& rect, const QWidget* context,
                         const QDateTime& now);
    static int heightFor(const OrderEntity& order, Form form, double width, const QWidget* context);
    // A flag changing from `from`: `progress` runs from 0 (the old look) to 1 (the new one).
    struct FlagFade {
        OrderFlag from;
        double progress = 1;
    };
    static void paint(QPainter& painter, const QRectF& rect, const OrderEntity& order, Form form, bool selected,
                      const QWidget* context, const QDateTime& now, const FlagFade* fade = nullptr);
    // Only the flag pill, for the minute tick.
    static QRectF flagRect(const OrderEntity& order, const QRectF& rect, const QWidget* context, const QDateTime& now);
    static QRectF flagRect(const OrderEntity& order, const QRectF& rect, bool arabic, bool rtl, const QDateTime& now);

    // The chips of the form, in their order, without places.
    static std::vector<OrderChipLook> chipsOf(const OrderEntity& order, Form form, const QWidget* context);
    static QString viewDetailsLabel(bool arabic);
    // "3 Items" (desktop) or "3" (compact).
    static QString itemsLabel(bool arabic, int count, Form form);
};
