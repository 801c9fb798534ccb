#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

#include "core/constant/order_status.h"

class Clock;
class QWidget;

namespace delivery {

struct DeliveryPeriod;

// Tone, tint, icon and label of a delivery status; the same in light and dark.
struct OrderStatusStyle {
    QColor color;       // text, dots, stripes, icons
    QColor background;  // a light tint behind the tone
    QString icon;       // kit icon name
    QString label;

    // The style of the English status text (the wire value); the label is the localized text
    // when given, else the fixed label (styled statuses) or the English text, else "—".
    static OrderStatusStyle fromStatus(const QWidget* context, const std::optional<QString>& localizedStatus,
                                       const std::optional<QString>& status);
    static OrderStatusStyle fromStatus(bool arabic, const std::optional<QString>& localizedStatus,
                                       const std::optional<QString>& status);
    bool operator==(const OrderStatusStyle&) const = default;
};

// How close a delivery window's end is.
enum class TimerUrgency { normal, warning, overdue };

// Below zero overdue; under 30 minutes warning; else normal.
TimerUrgency liveUrgency(std::chrono::seconds remaining);

// The colours of an urgency for the theme where the widget stands.
struct TimerUrgencyColors {
    static QColor fg(TimerUrgency urgency, const QWidget* context);
    static QColor bg(TimerUrgency urgency, const QWidget* context);
    static QColor fg(TimerUrgency urgency, bool dark, const QColor& onSurfaceVariant);
    static QColor bg(TimerUrgency urgency, bool dark, const QColor& onSurfaceVariant);
};

// What a count-down pill shows now: none when the end is not a readable date-time.
struct TimerPillReading {
    TimerUrgency urgency = TimerUrgency::normal;
    QString text;  // the remaining time, or "Time Left" once the end has passed
    bool operator==(const TimerPillReading&) const = default;
};
std::optional<TimerPillReading> timerPillReading(const DeliveryPeriod& period, const Clock& clock, bool arabic);
// What the pill of a readable end shows with `left` remaining.
TimerPillReading timerPillReading(std::chrono::seconds left, bool arabic);
// The remaining time of the detail timer: "00:00:00" once passed, "—" for an unreadable end.
QString detailTimerText(const DeliveryPeriod& period, const Clock& clock);
// The period's end as a date-time, as read when the period was made; none for an end that is no date.
std::optional<QDateTime> readEnd(const DeliveryPeriod& period);
// Whether the period's end is a readable date-time.
bool hasReadableEnd(const DeliveryPeriod& period);
// Complete, held, returned and canceled: no driver action remains.
bool isFinishedStatus(OrderStatus status);

}  // namespace delivery
