#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"
#include "core/helpers/sliced_map.h"

// The fields of one delivery wire model, read through json_convert: a required key that is
// missing or null, or a value of the wrong kind, raises JsonReadError naming "<Model>.<key>"
// (never the value). Optional forms give none for missing and null.
namespace delivery::wire {

class Fields {
public:
    Fields(const QJsonObject& json, const char* model) : json_(json), model_(model) {}

    QString text(const char* key) const;
    std::optional<QString> optText(const char* key) const;
    qint64 integer(const char* key) const;
    std::optional<qint64> optInteger(const char* key) const;
    double real(const char* key) const;
    std::optional<double> optReal(const char* key) const;
    QJsonObject object(const char* key) const;
    std::optional<QJsonObject> optObject(const char* key) const;
    QJsonArray list(const char* key) const;
    std::optional<QJsonArray> optList(const char* key) const;
    // An object whose every value is taken as text.
    QJsonObject textMap(const char* key) const;

    // Each element of a list, which must be an object, through `decode`.
    template <class Decode>
    auto objects(const char* key, const QJsonArray& list, Decode decode) const {
        QList<std::decay_t<decltype(decode(QJsonObject()))>> out;
        out.reserve(list.size());
        for (const QJsonValue& element : list) {
            if (!element.isObject()) fail(key, "holds an element that is not an object");
            out.append(decode(element.toObject()));
        }
        return out;
    }

    // As objects, in slices on the worker threads: for long lists, with a `decode` that is safe
    // to run on several threads at once. The first element that fails (in order) fails the list.
    template <class Decode>
    auto objectsInSlices(const char* key, const QJsonArray& list, Decode decode) const {
        using Out = QList<std::decay_t<decltype(decode(QJsonObject()))>>;
        return mapInSlices<Out>(list.size(), [this, key, &list, &decode](qsizetype i) {
            const QJsonValue element = list.at(i);
            if (!element.isObject()) fail(key, "holds an element that is not an object");
            return decode(element.toObject());
        });
    }

    QString name(const char* key) const;
    [[noreturn]] void fail(const char* key, const char* what) const;

private:
    QJsonValue value(const char* key) const { return json_.value(QLatin1String(key)); }

    const QJsonObject& json_;
    const char* model_;
};

// Inserts the value when present; null fields stay out.
template <class T>
void insertIf(OrderedJsonObject& out, const char* key, const std::optional<T>& value) {
    if (value) out.insert(QLatin1String(key), QJsonValue(*value));
}

}  // namespace delivery::wire
