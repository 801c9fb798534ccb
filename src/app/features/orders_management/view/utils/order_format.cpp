/*
 * Turns order references, times, statuses and tabs into English or Arabic text. Time functions
 * take "now" from the caller and work on the difference to it, while calendar labels first convert
 * to local time. The label functions go from the most specific name to a fallback, so that a
 * missing translation still shows something. References come in two forms, a plain text and a
 * shown one wrapped for left-to-right display.
 */
#include "features/orders_management/view/utils/order_format.h"

#include <algorithm>

#include "core/constant/display_date.h"
#include "core/constant/wire_label.h"
#include "ui_kit/widgets/bidi_text.h"

namespace order_format {
namespace {

QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

QString clockOf(bool arabic, const QDateTime& local) { return display_date::clock(local.time(), arabic); }
QString dmyOf(bool arabic, const QDateTime& local) { return display_date::format(local.date(), QStringLiteral("d-M-yyyy"), arabic); }

enum class Day { today, yesterday, other };

// Yesterday is 24 hours before now, not the calendar day before.
Day dayOf(const QDateTime& local, const QDateTime& now) {
    const QDateTime localNow = now.toLocalTime();
    if (local.date() == localNow.date()) return Day::today;
    if (local.date() == localNow.addSecs(-24 * 3600).date()) return Day::yesterday;
    return Day::other;
}

// Division drops the part minute, so 119 seconds is 1. A time after "now" gives zero or a negative
// number, which the callers' lower limits turn into "Now".
qint64 wholeMinutes(const QDateTime& time, const QDateTime& now) { return time.secsTo(now) / 60; }

}  // namespace

namespace {

QString prefixOf(bool arabic, bool main) { return main ? pick(arabic, u"ORD", u"طلب") : pick(arabic, u"SUB", u"فرعي"); }

// A left-to-right run; the mark after an Arabic prefix keeps the number after it (the number
// would otherwise join the prefix's right-to-left run and stand before it).
QString shown(const QString& prefix, qint64 id, bool arabic) {
    return bidi::ltr(u'#' + prefix + (arabic ? QString(QChar(0x200E)) : QString()) + u'-' + QString::number(id));
}

}  // namespace

// The prefix depends on whether the order carries main details, not on its type field: order 42 is
// "#ORD-42" with them and "#SUB-42" without.
QString orderRef(bool arabic, const OrderEntity& order) {
    return QStringLiteral("#%1-%2").arg(prefixOf(arabic, order.mainDetails() != nullptr)).arg(order.id);
}

QString parentRef(bool arabic, int parentId) { return QStringLiteral("#%1-%2").arg(prefixOf(arabic, true)).arg(parentId); }

QString shownRef(bool arabic, const OrderEntity& order) {
    return shown(prefixOf(arabic, order.mainDetails() != nullptr), order.id, arabic);
}

QString shownParentRef(bool arabic, int parentId) { return shown(prefixOf(arabic, true), parentId, arabic); }

QString orderDateTime(bool arabic, const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    // Passes on the original time because orderDate converts it itself; the local copy is only for
    // the clock part.
    return orderDate(arabic, time, now) + QLatin1Char(' ') + clockOf(arabic, local);
}

QString orderDate(bool arabic, const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    switch (dayOf(local, now)) {
    case Day::today: return pick(arabic, u"Today", u"اليوم");
    case Day::yesterday: return pick(arabic, u"Yesterday", u"أمس");
    case Day::other: break;
    }
    return dmyOf(arabic, local);
}

QString orderDayLabel(bool arabic, const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    switch (dayOf(local, now)) {
    case Day::today: {
        // The minute and hour steps apply within the same calendar day only: an order from 23:58
        // seen at 00:01 reads "Yesterday", not "Now".
        const qint64 minutes = wholeMinutes(time, now);
        if (minutes < 5) return pick(arabic, u"Now", u"الآن");
        QString amount;
        if (minutes < 60) {
            // Rounds down to a coarse step: 7 minutes shows 5, 25 shows 10 and 45 shows 30. From
            // an hour on only whole hours remain, so 125 minutes is "2 hr ago".
            const int bucket = minutes < 10 ? 5 : (minutes < 30 ? 10 : 30);
            amount = QString::number(bucket) + pick(arabic, u" min", u" د");
        } else {
            amount = QString::number(minutes / 60) + pick(arabic, u" hr", u" س");
        }
        return arabic ? QStringLiteral("منذ ") + amount : amount + QStringLiteral(" ago");
    }
    case Day::yesterday: return pick(arabic, u"Yesterday", u"أمس");
    case Day::other: break;
    }
    return display_date::format(local.date(), QStringLiteral("ddd"), arabic) + QLatin1Char(' ') + dmyOf(arabic, local);
}

QString orderElapsedSince(bool arabic, const QDateTime& time, const QDateTime& now) {
    const qint64 minutes = wholeMinutes(time, now);
    if (minutes < 1) return pick(arabic, u"Now", u"الآن");
    const QString min = pick(arabic, u" min", u" د");
    if (minutes < 60) return QString::number(minutes) + min;
    const QString hours = QString::number(minutes / 60) + pick(arabic, u" hr", u" س");
    // The exact counterpart of the coarse day label: 125 minutes gives "2 hr 5 min", while 120
    // gives just "2 hr".
    const qint64 rest = minutes % 60;
    return rest == 0 ? hours : hours + QLatin1Char(' ') + QString::number(rest) + min;
}

QString elapsedSince(bool arabic, qint64 seconds) {
    // Zero and negative spans, such as a creation time slightly ahead of this clock, become "1
    // sec".
    seconds = std::max<qint64>(seconds, 1);
    if (seconds < 60) return QString::number(seconds) + pick(arabic, u" sec", u" ث");
    // Each unit is cut from the one before, so nothing rounds up: 3599 seconds is still "59 min".
    const qint64 minutes = seconds / 60;
    if (minutes < 60) return QString::number(minutes) + pick(arabic, u" min", u" د");
    const qint64 hours = minutes / 60;
    if (hours < 24) return QString::number(hours) + pick(arabic, u" hr", u" س");
    const qint64 days = hours / 24;
    if (days < 30) return QString::number(days) + pick(arabic, u" d", u" ي");
    // Tested before the months, which therefore cover 30 to 364 days: 364 days gives "12 mo" and
    // 365 gives "1 y".
    if (days > 364) return QString::number(days / 365) + pick(arabic, u" y", u" سنة");
    return QString::number(days / 30) + pick(arabic, u" mo", u" أشهر");
}

QString localizedMap(bool arabic, const BilingualMessage& map, const QString& fallback) {
    // Takes the requested language, then the other one, then the fallback. Only an empty text
    // counts as missing; one made of spaces is returned as it is.
    const QString& first = arabic ? map.ar : map.en;
    if (!first.isEmpty()) return first;
    const QString& other = arabic ? map.en : map.ar;
    return other.isEmpty() ? fallback : other;
}

QString localizedMap(bool arabic, const std::optional<QJsonObject>& map, const QString& fallback) {
    if (!map) return fallback;
    // A missing language entry becomes an empty text, which the overload above already treats as
    // absent.
    return localizedMap(arabic, BilingualMessage{messageEntry(*map, QStringLiteral("en")).value_or(QString()),
                                                 messageEntry(*map, QStringLiteral("ar")).value_or(QString())},
                        fallback);
}

QString localizedStatusLabel(bool arabic, const std::optional<OrderStatusDef>& definition,
                             const BilingualMessage& orderStatus, const QString& fallback) {
    // A definition settles the label alone: if its names are empty the fallback is used, and the
    // order's own status text is not consulted.
    if (definition) return localizedMap(arabic, definition->names, fallback);
    return localizedMap(arabic, orderStatus, fallback);
}

QString orderTabLabel(bool arabic, const OrderTabDef& tab) {
    if (tab.names) {
        // Only a name in the requested language is taken here, and one of spaces counts as
        // missing. The other language waits until after the built-in labels, so a "ready" tab
        // named only in English still gets the Arabic built-in label.
        const QString own = arabic ? tab.names->ar : tab.names->en;
        if (!own.trimmed().isEmpty()) return own;
    }
    static constexpr WireLabel kBuiltins[] = {
        {u"all", u"All", u"الكل"},
        {u"pending", u"Pending", u"قيد الانتظار"},
        {u"processing", u"Processing", u"جارٍ المعالجة"},
        {u"ready", u"Ready For Pickup", u"جاهز للاستلام"},
        {u"delivered", u"Delivered", u"تم التسليم"},
        {u"canceled", u"Canceled", u"ملغى"},
        {u"pending_payment", u"Pending Payment", u"بإنتظار الدفع"},
        {u"na", u"N/A", u"غير متوفر"},
        {u"issue", u"Issue", u"مشكلة"},
    };
    // The key goes through the same status mapping as the badge counts, so a tab keyed by a status
    // can also find its built-in label.
    const QString key = orderTabKeyForStatus(tab.key);
    for (const WireLabel& builtin : kBuiltins)
        if (key == QStringView(builtin.wire)) return pick(arabic, builtin.en, builtin.ar);
    // No built-in label matched, so a name in either language, English first, is preferred to the
    // bare key.
    if (tab.names) {
        if (!tab.names->en.isEmpty()) return tab.names->en;
        if (!tab.names->ar.isEmpty()) return tab.names->ar;
    }
    return tab.key;
}

QString orderKindLabel(bool arabic, const OrderEntity& order) {
    // Tested before the status, so a placed sub-order is never called "New".
    if (order.type == OrderType::subOrder) return pick(arabic, u"Sub Order", u"طلب فرعي");
    const OrderStatus status = order.wireStatus();
    if (status == OrderStatus::placed || status == OrderStatus::pending) return pick(arabic, u"New", u"جديد");
    return pick(arabic, u"Order", u"طلب");
}

}  // namespace order_format
