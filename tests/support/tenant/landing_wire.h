#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// How the modules that hang under the landing read a request and write an answer.
namespace landing_wire {

using QueryItems = QList<std::pair<QString, QString>>;

// A query as a form sends it: "+" is a space, then percent-decoding of keys and values.
QueryItems formQuery(const QString& raw);
// Every value of the key, in order; the last one, or an empty text.
QStringList valuesOf(const QueryItems& items, const QString& key);
QString valueOf(const QueryItems& items, const QString& key);
// A whole number sent as a JSON number or as decimal text; none for anything else.
std::optional<qint64> wholeNumber(const QJsonValue& value);
// The picture as PNG bytes.
QByteArray pngOf(const QImage& image);

}  // namespace landing_wire
