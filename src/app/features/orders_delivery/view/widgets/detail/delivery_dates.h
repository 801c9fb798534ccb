#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The delivery screens' dates, from fixed English and Arabic name tables with Western digits,
// always in local time.
namespace delivery {

// "Mon 5 Jan 2026" / "الاثنين 5 يناير 2026"; empty without a time.
QString deliveryDateText(const std::optional<QDateTime>& time, bool arabic);
// The same, "—" without a time.
QString formatDate(const std::optional<QDateTime>& time, bool arabic);
// "5 Jan 2026 • 14:05" in local time; "—" without a time.
QString dateTime(const std::optional<QDateTime>& time, bool arabic);
// An ISO 8601 date-time text (a blank may stand for the "T"), in local time; none otherwise.
std::optional<QDateTime> parseDateTimeText(const QString& text);
// `dateTime` of the parsed text; "—" when it does not parse.
QString dateTimeOfText(const QString& text, bool arabic);
// `dateTime` of the parsed text; the text itself when it does not parse.
QString formatCreatedAt(const QString& text, bool arabic);

}  // namespace delivery
