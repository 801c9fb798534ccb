#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The band above a day's orders: a calendar icon and the day label in the primary colour, on
// the primary container at 20% alpha. Painted as a row of the orders lists; `compact` (the
// mobile list) only shrinks the icon and the spacing.
class OrderDayDivider {
public:
    static int height(bool compact, const QWidget* context);
    static void paint(QPainter& painter, const QRectF& rect, const QString& label, bool compact, const QWidget* context);
    // The band inside a row (the row keeps a gap below it).
    static QRectF bandRect(const QRectF& row, bool compact);
};
