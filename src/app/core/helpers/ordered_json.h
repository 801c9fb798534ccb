#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <QStringList>
#include <utility>

class OrderedJsonArray;

// A JSON object that keeps its keys in insertion order when written (QJsonObject sorts them).
// Use it where a stored text or a payload has a fixed key order. Output is compact JSON.
class OrderedJsonObject {
public:
    // Inserting a key again replaces its value in its first place.
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonObject& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonArray& value);
    // A value that is already JSON text (trusted: made by this writer or QJsonDocument).
    OrderedJsonObject& insertRaw(const QString& key, QByteArray json);

    bool contains(const QString& key) const;
    qsizetype size() const { return entries_.size(); }
    QByteArray toJson() const;

private:
    QList<std::pair<QString, QByteArray>> entries_;
};

class OrderedJsonArray {
public:
    OrderedJsonArray& append(const QJsonValue& value);
    OrderedJsonArray& append(const OrderedJsonObject& value);
    OrderedJsonArray& append(const OrderedJsonArray& value);
    qsizetype size() const { return items_.size(); }
    QByteArray toJson() const;

private:
    QList<QByteArray> items_;
};

// One JSON object written straight into its text, its keys in the order of the calls: the same text as
// an OrderedJsonObject of the same values, without a value or a list entry per key. Keys are plain
// ASCII names of the code.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(qsizetype reserve = 256);
    JsonObjectWriter& text(const char* key, const QString& value);
    JsonObjectWriter& text(const char* key, const std::optional<QString>& value);
    JsonObjectWriter& number(const char* key, double value);
    JsonObjectWriter& number(const char* key, const std::optional<double>& value);
    JsonObjectWriter& integer(const char* key, const std::optional<qint64>& value);
    JsonObjectWriter& boolean(const char* key, bool value);
    JsonObjectWriter& null(const char* key);
    // A value that is already JSON text.
    JsonObjectWriter& raw(const char* key, const QByteArray& json);
    // The object's text; the last call on the writer.
    QByteArray take();

private:
    QByteArray& key(const char* key);
    QByteArray out_;
};

namespace ordered_json {
// The value, or JSON null when there is none.
template <class T>
QJsonValue orNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
// One JSON value as compact text (objects from QJsonObject come out with sorted keys).
QByteArray encode(const QJsonValue& value);
// A list of texts as a compact JSON array.
QByteArray encodeTexts(const QStringList& texts);
// A number as QJsonDocument writes it (shortest form; null when not finite).
void appendNumber(QByteArray& out, double value);
// A text as QJsonDocument writes it.
void appendText(QByteArray& out, const QString& text);
}  // namespace ordered_json
