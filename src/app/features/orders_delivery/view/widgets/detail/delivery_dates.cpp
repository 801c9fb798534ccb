#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

namespace {

QString weekdayName(int dayOfWeek, bool arabic) {
    static const char16_t* const en[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
    static const char16_t* const ar[] = {u"الاثنين", u"الثلاثاء", u"الأربعاء", u"الخميس", u"الجمعة", u"السبت", u"الأحد"};
    return QString::fromUtf16((arabic ? ar : en)[dayOfWeek - 1]);
}

QString monthName(int month, bool arabic) {
    static const char16_t* const en[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    static const char16_t* const ar[] = {u"يناير", u"فبراير", u"مارس", u"أبريل", u"مايو", u"يونيو",
                                         u"يوليو", u"أغسطس", u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر"};
    return QString::fromUtf16((arabic ? ar : en)[month - 1]);
}

QString dayMonthYear(const QDate& date, bool arabic) {
    return QString::number(date.day()) + u' ' + monthName(date.month(), arabic) + u' ' + QString::number(date.year());
}

}  // namespace

QString deliveryDateText(const std::optional<QDateTime>& time, bool arabic) {
    if (!time || !time->isValid()) return {};
    const QDate date = time->toLocalTime().date();
    return weekdayName(date.dayOfWeek(), arabic) + u' ' + dayMonthYear(date, arabic);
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
    if (iso.size() > 10 && iso[10] == u' ') iso[10] = u'T';
    if (iso.size() < 10) return std::nullopt;
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toLocalTime();
}

QString dateTimeOfText(const QString& text, bool arabic) { return dateTime(parseDateTimeText(text), arabic); }

QString formatCreatedAt(const QString& text, bool arabic) {
    const std::optional<QDateTime> parsed = parseDateTimeText(text);
    return parsed ? dateTime(parsed, arabic) : text;
}

}  // namespace delivery
