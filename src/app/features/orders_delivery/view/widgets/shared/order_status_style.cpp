/*
 * Turns a status's wire text into its tone, tint, icon and label, and the time left before a
 * delivery ends into an urgency, its colours and its text. Statuses are looked up in one table,
 * and a status without a row falls back to slate with the dots icon. The overloads come in pairs:
 * one reads the language, theme or clock and hands plain values to the other, so the rules
 * themselves need no widget. A period's end may be absent, so it is checked before a time left is
 * worked out from it.
 */
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"

#include "core/helpers/clock.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

namespace {

// One styled status as constant data. The icon is read as Latin-1 and both labels as
// zero-terminated UTF-16, so a new row must be written in those forms.
struct StyleRow {
    QRgb tone;
    QRgb tint;
    const char* icon;
    const char16_t* en;
    const char16_t* ar;
};

constexpr QRgb kAmber = 0xFFC98A1B, kAmberTint = 0xFFFBF3E2;
constexpr QRgb kBlue = 0xFF2F6BFF, kBlueTint = 0xFFEAF1FF;
constexpr QRgb kRed = 0xFFE5484D, kRedTint = 0xFFFDECEC;
constexpr QRgb kGreen = 0xFF2BA55B, kGreenTint = 0xFFE7F6ED;
constexpr QRgb kSlate = 0xFF64748B, kSlateTint = 0xFFF1F5F9;

// None for a status without a style of its own, such as OrderStatus::returned, which then takes
// the slate fallback in fromStatus().
std::optional<StyleRow> rowOf(OrderStatus status) {
    switch (status) {
        case OrderStatus::processing: return StyleRow{kAmber, kAmberTint, "history", u"Processing", u"جارٍ المعالجة"};
        case OrderStatus::pickedUp: return StyleRow{kBlue, kBlueTint, "package", u"Picked Up", u"تم الاستلام"};
        case OrderStatus::readyForPickup:
            return StyleRow{kBlue, kBlueTint, "package-export", u"Ready For Pickup", u"جاهز للاستلام"};
        case OrderStatus::onTheWay: return StyleRow{kBlue, kBlueTint, "truck-delivery", u"On The Way", u"في الطريق"};
        case OrderStatus::holded: return StyleRow{kRed, kRedTint, "alert-triangle", u"Holded", u"المعلقة"};
        case OrderStatus::complete: return StyleRow{kGreen, kGreenTint, "circle-check", u"Delivered", u"تم التسليم"};
        case OrderStatus::canceled: return StyleRow{kRed, kRedTint, "circle-x", u"Canceled", u"ملغى"};
        default: return std::nullopt;
    }
}

}  // namespace

OrderStatusStyle OrderStatusStyle::fromStatus(const QWidget* context, const std::optional<QString>& localizedStatus,
                                              const std::optional<QString>& status) {
    return fromStatus(arabicTexts(context), localizedStatus, status);
}

OrderStatusStyle OrderStatusStyle::fromStatus(bool arabic, const std::optional<QString>& localizedStatus,
                                              const std::optional<QString>& status) {
    // Only the wire text picks the row; the localized text replaces the label and cannot change
    // the colours or the icon.
    const std::optional<StyleRow> row = rowOf(OrderStatus::fromWire(status));
    if (row) {
        const QString fixed = QString::fromUtf16(arabic ? row->ar : row->en);
        return {QColor::fromRgba(row->tone), QColor::fromRgba(row->tint), QString::fromLatin1(row->icon),
                localizedStatus.value_or(fixed)};
    }
    QString label = localizedStatus ? *localizedStatus : status ? *status : missing_value::text();
    return {QColor::fromRgba(kSlate), QColor::fromRgba(kSlateTint), QStringLiteral("dots"), label};
}

TimerUrgency liveUrgency(std::chrono::seconds remaining) {
    // Zero seconds left is still a warning, not overdue: -1 gives overdue, 0 and 1799 give
    // warning, 1800 gives normal.
    if (remaining.count() < 0) return TimerUrgency::overdue;
    if (remaining < std::chrono::minutes(30)) return TimerUrgency::warning;
    return TimerUrgency::normal;
}

QColor TimerUrgencyColors::fg(TimerUrgency urgency, bool dark, const QColor& onSurfaceVariant) {
    switch (urgency) {
        case TimerUrgency::overdue: return QColor::fromRgba(dark ? 0xFFF87171 : 0xFFDC2626);
        case TimerUrgency::warning: return QColor::fromRgba(dark ? 0xFFFBBF24 : 0xFFD97706);
        case TimerUrgency::normal: return onSurfaceVariant;
    }
    // Reached only for a value outside the three enumerators, which is then coloured as normal.
    return onSurfaceVariant;
}

QColor TimerUrgencyColors::bg(TimerUrgency urgency, bool dark, const QColor& onSurfaceVariant) {
    // The fill is derived from the text colour, so a change in fg() carries over to the background
    // by itself.
    return withAlpha(fg(urgency, dark, onSurfaceVariant), dark ? 0.18 : 0.10);
}

QColor TimerUrgencyColors::fg(TimerUrgency urgency, const QWidget* context) {
    const ColorScheme& s = ctx::colorScheme(context);
    // A scheme may leave onSurfaceVariant unset, which reads as an invalid colour; onSurface then
    // stands in. The widget form of bg() makes the same choice, so text and fill start from one
    // colour.
    return fg(urgency, ctx::isDark(context), s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface);
}

QColor TimerUrgencyColors::bg(TimerUrgency urgency, const QWidget* context) {
    const ColorScheme& s = ctx::colorScheme(context);
    return bg(urgency, ctx::isDark(context), s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface);
}

std::optional<QDateTime> readEnd(const DeliveryPeriod& period) { return period.endAt; }

bool hasReadableEnd(const DeliveryPeriod& period) { return readEnd(period).has_value(); }

std::optional<TimerPillReading> timerPillReading(const DeliveryPeriod& period, const Clock& clock, bool arabic) {
    if (!hasReadableEnd(period)) return std::nullopt;
    return timerPillReading(period.getDeliveryDifference(clock), arabic);
}

TimerPillReading timerPillReading(std::chrono::seconds left, bool arabic) {
    const TimerUrgency urgency = liveUrgency(left);
    // The same test as overdue in liveUrgency(), so the label and the overdue colours appear
    // together; exactly 0 left is still written as a duration.
    if (left.count() < 0)  // passed
        return TimerPillReading{urgency, arabic ? QStringLiteral("الوقت المتبقي") : QStringLiteral("Time Left")};
    return TimerPillReading{urgency, DeliveryPeriod::formatDuration(left)};
}

QString detailTimerText(const DeliveryPeriod& period, const Clock& clock) {
    if (!hasReadableEnd(period)) return missing_value::text();
    return period.formatDuration(clock);
}

// Returned counts as finished here although rowOf() gives it no style.
bool isFinishedStatus(OrderStatus status) {
    return status == OrderStatus::complete || status == OrderStatus::holded || status == OrderStatus::returned ||
           status == OrderStatus::canceled;
}

}  // namespace delivery
