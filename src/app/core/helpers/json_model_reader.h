#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/json_read.h"
#include "core/helpers/json_text_tree.h"

// Decodes the fields of one wire model. Keys are required (present and not null), nullable or
// optional (missing or null give none; the caller applies its default). Values go through
// json_read (a number sent as text is a number); any other wrong type, or a missing required
// value, raises JsonReadError "<Model>.<key>: …", naming the key and never the value.
// It reads a QJsonObject or an object of a JsonTextTree, by the same rules.
class JsonModelReader {
public:
    JsonModelReader(const QJsonObject& json, const char* model) : json_(json), model_(model) {}
    // The tree outlives the reader.
    JsonModelReader(const JsonTextTree& tree, int object, const char* model) : tree_(&tree), node_(object), model_(model) {}

    // The same object read as another model.
    JsonModelReader as(const char* model) const;
    // The value under the key; undefined when missing.
    QJsonValue raw(QLatin1StringView key) const;
    // Present, null included.
    bool contains(QLatin1StringView key) const;
    // Present with a value other than null.
    bool has(QLatin1StringView key) const;
    // The text when the value is a JSON string; none for any other value.
    std::optional<QString> stringValue(QLatin1StringView key) const;

    std::optional<int> optInt(QLatin1StringView key) const;
    std::optional<double> optNumber(QLatin1StringView key) const;
    std::optional<QString> optText(QLatin1StringView key) const;
    std::optional<bool> optBool(QLatin1StringView key) const;
    std::optional<QJsonObject> optObject(QLatin1StringView key) const;
    std::optional<QJsonArray> optList(QLatin1StringView key) const;
    // ISO 8601 text (any fraction, an offset) or a number of milliseconds since the epoch.
    std::optional<QDateTime> optDateTime(QLatin1StringView key) const;

    int requireInt(QLatin1StringView key) const;
    QString requireText(QLatin1StringView key) const;
    bool requireBool(QLatin1StringView key) const;
    QJsonObject requireObject(QLatin1StringView key) const;
    QJsonArray requireList(QLatin1StringView key) const;
    QDateTime requireDateTime(QLatin1StringView key) const;

    // The object under the key read as `model`.
    std::optional<JsonModelReader> optModel(QLatin1StringView key, const char* model) const;
    JsonModelReader requireModel(QLatin1StringView key, const char* model) const;
    // Each element of the list under the key, which must be an object, read as `model` through
    // `decode`; none for a missing or null list (required: the missing error).
    template <class Decode>
    auto optModels(QLatin1StringView key, const char* model, Decode decode) const {
        std::optional<QList<std::decay_t<decltype(decode(*this))>>> out;
        if (tree_) {
            const int list = treeList(key);
            if (list < 0) return out;
            out.emplace();
            out->reserve(tree_->size(list));
            for (int element = tree_->first(list); element >= 0; element = tree_->next(element)) {
                if (tree_->kind(element) != JsonTextTree::Kind::object) fail(key, "holds an element that is not an object");
                out->append(decode(JsonModelReader(*tree_, element, model)));
            }
            return out;
        }
        const std::optional<QJsonArray> list = optList(key);
        if (!list) return out;
        out.emplace();
        out->reserve(list->size());
        for (const QJsonValue& element : *list) {
            if (!element.isObject()) fail(key, "holds an element that is not an object");
            out->append(decode(JsonModelReader(element.toObject(), model)));
        }
        return out;
    }
    template <class Decode>
    auto requireModels(QLatin1StringView key, const char* model, Decode decode) const {
        if (!has(key)) fail(key, "is missing");
        return *optModels(key, model, decode);
    }

    // Each element of a list, which must be an object, through `decode`.
    template <class Decode>
    auto objects(QLatin1StringView key, const QJsonArray& list, Decode decode) const {
        QList<std::decay_t<decltype(decode(QJsonObject()))>> out;
        out.reserve(list.size());
        for (const QJsonValue& element : list) {
            if (!element.isObject()) fail(key, "holds an element that is not an object");
            out.append(decode(element.toObject()));
        }
        return out;
    }

    [[noreturn]] void fail(QLatin1StringView key, const char* what) const;

private:
    // The member under the key in the tree; -1 when missing or null.
    int treeMember(QLatin1StringView key) const;
    // The same for a list: a value of another kind raises the error.
    int treeList(QLatin1StringView key) const;
    // A tree member read by the rules of the field kinds.
    int intAt(QLatin1StringView key, int node) const;
    double numberAt(QLatin1StringView key, int node) const;
    QString textAt(QLatin1StringView key, int node) const;
    bool boolAt(QLatin1StringView key, int node) const;
    QJsonObject objectAt(QLatin1StringView key, int node) const;
    QJsonArray listAt(QLatin1StringView key, int node) const;
    QDateTime dateTimeAt(QLatin1StringView key, int node) const;
    QJsonValue required(QLatin1StringView key) const;
    int intOf(QLatin1StringView key, const QJsonValue& value) const;
    double numberOf(QLatin1StringView key, const QJsonValue& value) const;
    QString textOf(QLatin1StringView key, const QJsonValue& value) const;
    // The same, read where the object stores the value.
    QString textOf(QLatin1StringView key, QJsonValueConstRef value) const;
    QJsonObject objectOf(QLatin1StringView key, QJsonValueConstRef value) const;
    QJsonArray listOf(QLatin1StringView key, QJsonValueConstRef value) const;
    bool boolOf(QLatin1StringView key, const QJsonValue& value) const;
    QJsonObject objectOf(QLatin1StringView key, const QJsonValue& value) const;
    QJsonArray listOf(QLatin1StringView key, const QJsonValue& value) const;
    QDateTime dateTimeOf(QLatin1StringView key, const QJsonValue& value) const;

    QJsonObject json_;  // shared, not copied
    const JsonTextTree* tree_ = nullptr;
    int node_ = JsonTextTree::kRoot;
    const char* model_;
};

namespace json_read {
// A date-time as the wire models send it: ISO 8601 text or milliseconds (local time); none
// for null, missing, other types and text that does not parse.
std::optional<QDateTime> toDateTime(const QJsonValue& value);
// The ISO 8601 text form alone.
std::optional<QDateTime> isoDateTime(const QString& text);
}  // namespace json_read
