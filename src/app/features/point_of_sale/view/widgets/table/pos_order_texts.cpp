#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"

#include <QLocale>

#include "core/helpers/money.h"

namespace pos_order_texts {

QString creationTime(const QDateTime& at, bool english) {
    // CLDR "yMMMd" followed by "jm", written out so that they do not drift with the platform's data.
    const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Arabic, QLocale::SaudiArabia);
    const QString pattern = english ? QStringLiteral("MMM d, yyyy h:mm AP") : QStringLiteral("d MMM yyyy h:mm AP");
    return locale.toString(at.toLocalTime(), pattern);
}

QColor statusColor(bool completed) { return completed ? QColor(0x00, 0x96, 0x88) : QColor(0xFF, 0xB3, 0x00); }

QString amount(double value) { return money::text(value, 2); }

}  // namespace pos_order_texts
