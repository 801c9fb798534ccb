#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Typed reads of a sync page: a value of the wrong type fails the page (JsonReadError naming the key).
namespace page_reader {

std::optional<QString> text(const QJsonObject& page, const QString& key);
std::optional<qint64> integer(const QJsonObject& page, const QString& key);
bool flag(const QJsonObject& page, const QString& key);
QJsonObject object(const QJsonObject& page, const QString& key);
// A list of objects; empty when absent.
QJsonArray records(const QJsonObject& data, const QString& key);
// "<prefix> API error (<type>): <message>" when the page's "status" is "error".
std::optional<QString> errorMessage(const QJsonObject& page, const QString& prefix);

}  // namespace page_reader
