#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

class QWidget;

// Texts and colours the order pages share.
namespace pos_order_texts {

// The locale's abbreviated-month date and its hour and minute, in local time, as fixed patterns
// ("Mar 15, 2026 9:30 AM"; in Arabic "15 مارس 2026 9:30 ص").
QString creationTime(const QDateTime& at, bool english);
// Teal for a completed order, amber otherwise.
QColor statusColor(bool completed);
// The two decimals of an amount, without grouping.
QString amount(double value);

}  // namespace pos_order_texts
