/*
 * Turns optional or textual times into the strings the delivery screens show. Formatters that take
 * a text first go through the parser, then share one date-time formatter, so missing and invalid
 * times end the same way.
 */
#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"
#include "ui_kit/widgets/display/missing_value.h"

#include "core/constant/display_date.h"

namespace delivery {

namespace {

// "5 Jan 2026" / "5 يناير 2026": the day, the month's name and the year, Western digits.
QString dayMonthYear(const QDate& date, bool arabic) { return display_date::format(date, QStringLiteral("d MMM yyyy"), arabic); }

}  // namespace

QString deliveryDateText(const std::optional<QDateTime>& time, bool arabic) {
    // An engaged but invalid QDateTime is treated like a missing one.
    if (!time || !time->isValid()) return {};
    const QDate date = time->toLocalTime().date();
    return display_date::format(date, QStringLiteral("ddd"), arabic) + u' ' + dayMonthYear(date, arabic);
}

QString formatDate(const std::optional<QDateTime>& time, bool arabic) {
    const QString text = deliveryDateText(time, arabic);
    return text.isEmpty() ? missing_value::text() : text;
}

QString dateTime(const std::optional<QDateTime>& time, bool arabic) {
    if (!time || !time->isValid()) return missing_value::text();
    const QDateTime local = time->toLocalTime();
    return dayMonthYear(local.date(), arabic) + QStringLiteral(" • ") + local.time().toString(QStringLiteral("HH:mm"));
}

std::optional<QDateTime> parseDateTimeText(const QString& text) {
    QString iso = text.trimmed();
    // Index 10 follows "yyyy-MM-dd", so "2026-01-05 14:05" becomes "2026-01-05T14:05" before
    // parsing.
    if (iso.size() > 10 && iso[10] == u' ') iso[10] = u'T';
    // Anything shorter than a ten-character date is rejected here, an empty text included.
    if (iso.size() < 10) return std::nullopt;
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid()) return std::nullopt;
    // A text with "Z" or an offset is shifted to local time; one without is already read as local.
    return parsed.toLocalTime();
}

QString dateTimeOfText(const QString& text, bool arabic) { return dateTime(parseDateTimeText(text), arabic); }

QString formatCreatedAt(const QString& text, bool arabic) {
    const std::optional<QDateTime> parsed = parseDateTimeText(text);
    return parsed ? dateTime(parsed, arabic) : text;
}

}  // namespace delivery
