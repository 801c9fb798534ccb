#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// Reading helpers shared by the location wire models.
namespace location_json {

// The list under the key; JsonReadError when it is missing, null or not a list.
QJsonArray requireList(const QJsonObject& json, const QString& key);
// One item of a list as an object; JsonReadError naming the list otherwise.
QJsonObject itemObject(const QJsonValue& item, const QString& listKey);
// A map of texts under the key (each value in its text form); JsonReadError when missing or not an object.
QMap<QString, QString> requireTextMap(const QJsonObject& json, const QString& key);
QJsonObject textMapToJson(const QMap<QString, QString>& map);
// "{en: Main, ar: …}".
QString describeMap(const QMap<QString, QString>& map);

}  // namespace location_json
