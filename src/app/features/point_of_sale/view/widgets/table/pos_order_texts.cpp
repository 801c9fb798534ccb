#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"

#include "core/constant/display_date.h"
#include "core/helpers/money.h"

namespace pos_order_texts {

QString creationTime(const QDateTime& at, bool english) {
    // CLDR "yMMMd" followed by "jm", written out so that they do not drift with the platform's data.
    const QDateTime local = at.toLocalTime();
    return display_date::date(local.date(), !english) + u' ' + display_date::clock(local.time(), !english);
}

QColor statusColor(bool completed) { return completed ? QColor(0x00, 0x96, 0x88) : QColor(0xFF, 0xB3, 0x00); }

QString amount(double value) { return money::text(value, 2); }

}  // namespace pos_order_texts
