#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "core/helpers/json_read.h"

// The record rule of the tasks, tickets, attendance and notification records: a key that is
// missing or null is absent (a required one raises JsonReadError naming the key); a value of
// another kind raises it too. A text field takes the text form of any value; a whole number
// takes a JSON number rounded half away from zero or a text that parses as a number; a real
// takes a number or a numeric text; a flag is true for a non-zero number or the text "true"
// (any other text is false); a date-time takes an ISO-8601 text or milliseconds since the
// epoch; every date-time comes as its instant in UTC (toLocalTime() to show it); a list needs an array and a record an object.
namespace json_read::record {

std::optional<qint64> optWhole(const QJsonObject& o, const QString& key);
qint64 whole(const QJsonObject& o, const QString& key);
std::optional<double> optReal(const QJsonObject& o, const QString& key);
double real(const QJsonObject& o, const QString& key);
std::optional<QString> optText(const QJsonObject& o, const QString& key);
QString text(const QJsonObject& o, const QString& key);
std::optional<bool> optFlag(const QJsonObject& o, const QString& key);
bool flag(const QJsonObject& o, const QString& key);
std::optional<QDateTime> optDateTime(const QJsonObject& o, const QString& key);
QDateTime dateTime(const QJsonObject& o, const QString& key);
std::optional<QJsonArray> optList(const QJsonObject& o, const QString& key);
QJsonArray list(const QJsonObject& o, const QString& key);
std::optional<QJsonObject> optObject(const QJsonObject& o, const QString& key);
QJsonObject object(const QJsonObject& o, const QString& key);

// The same rules for one value (a list entry); `what` names it in the error.
qint64 wholeOf(const QJsonValue& value, const QString& what);
QString textOf(const QJsonValue& value, const QString& what);
QJsonObject objectOf(const QJsonValue& value, const QString& what);

// An ISO-8601 date, or date and time (a space may stand for the "T"; time, fraction and zone
// may be missing; no zone is local time), as its instant in UTC; none for any other text.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

}  // namespace json_read::record
