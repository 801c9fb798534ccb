#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"

// The words every orders screen shows an order in: references, dates, relative times, status,
// tab and kind labels. `arabic` picks the language (the calling widget's ctx::isAr); `now` is
// the caller's clock reading, so every function is pure. Times are shown in local time.
namespace order_format {

// "#ORD-1042", "#SUB-77" (Arabic "#طلب-1042", "#فرعي-77").
QString orderRef(bool arabic, const OrderEntity& order);
// "#ORD-9" (Arabic "#طلب-9").
QString parentRef(bool arabic, int parentId);
// The references as every screen shows them: one left-to-right run that reads "#طلب-1042" in a
// right-to-left line too. The plain forms above are for copying, printing and reading aloud.
QString shownRef(bool arabic, const OrderEntity& order);
QString shownParentRef(bool arabic, int parentId);
// "Today 2:05 PM", "Yesterday 2:05 PM" or "5-3-2026 2:05 PM"; Arabic with Arabic-Indic digits.
QString orderDateTime(bool arabic, const QDateTime& time, const QDateTime& now);
// As orderDateTime without the clock.
QString orderDate(bool arabic, const QDateTime& time, const QDateTime& now);
// The day group of the cards list: "Now", "10 min ago", "2 hr ago", "Yesterday", "Thu 5-3-2026".
QString orderDayLabel(bool arabic, const QDateTime& time, const QDateTime& now);
// "Now", "12 min", "2 hr", "2 hr 5 min".
QString orderElapsedSince(bool arabic, const QDateTime& time, const QDateTime& now);
// A compact duration in its largest whole unit: "1 sec" (also for zero or negative), "5 min",
// "3 hr", "2 d", "1 mo", "1 y".
QString elapsedSince(bool arabic, qint64 seconds);

// The entry of the language, else the other one when it is empty, else the fallback.
QString localizedMap(bool arabic, const BilingualMessage& map, const QString& fallback = {});
QString localizedMap(bool arabic, const std::optional<QJsonObject>& map, const QString& fallback = {});
// A configured status's names (or, without a definition, the order's own status map), else the
// fallback (the wire status).
QString localizedStatusLabel(bool arabic, const std::optional<OrderStatusDef>& definition,
                             const BilingualMessage& orderStatus, const QString& fallback);
// The tab's own name in the language, else the built-in label of its key, else any name, else
// the key.
QString orderTabLabel(bool arabic, const OrderTabDef& tab);
// "Sub Order", "New" (placed or pending) or "Order".
QString orderKindLabel(bool arabic, const OrderEntity& order);

}  // namespace order_format
