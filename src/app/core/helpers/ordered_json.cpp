#include "core/helpers/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ordered_json {

QByteArray encode(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Object: return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        case QJsonValue::Array: return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        case QJsonValue::Undefined: return QByteArrayLiteral("null");
        default: {
            // A scalar: write it inside an array and take the brackets off.
            const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            return wrapped.mid(1, wrapped.size() - 2);
        }
    }
}

}  // namespace ordered_json

namespace {
QByteArray quotedKey(const QString& key) { return ordered_json::encode(QJsonValue(key)); }
}  // namespace

OrderedJsonObject& OrderedJsonObject::insertRaw(const QString& key, QByteArray json) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(json);
            return *this;
        }
    }
    entries_.append({key, std::move(json)});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    return insertRaw(key, ordered_json::encode(value));
}
OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& value) {
    return insertRaw(key, value.toJson());
}
OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonArray& value) {
    return insertRaw(key, value.toJson());
}

bool OrderedJsonObject::contains(const QString& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return true;
    return false;
}

QByteArray OrderedJsonObject::toJson() const {
    QByteArray out;
    out.append('{');
    bool first = true;
    for (const auto& [key, json] : entries_) {
        if (!first) out.append(',');
        first = false;
        out.append(quotedKey(key)).append(':').append(json);
    }
    out.append('}');
    return out;
}

OrderedJsonArray& OrderedJsonArray::append(const QJsonValue& value) {
    items_.append(ordered_json::encode(value));
    return *this;
}
OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonObject& value) {
    items_.append(value.toJson());
    return *this;
}
OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonArray& value) {
    items_.append(value.toJson());
    return *this;
}

QByteArray OrderedJsonArray::toJson() const {
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (i > 0) out.append(',');
        out.append(items_[i]);
    }
    out.append(']');
    return out;
}
