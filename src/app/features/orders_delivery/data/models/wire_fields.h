#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <type_traits>

#include "core/helpers/ordered_json.h"
#include "core/helpers/sliced_map.h"

// The fields of one delivery wire model, read through json_convert: a required key that is
// missing or null, or a value of the wrong kind, raises JsonReadError naming "<Model>.<key>"
// (never the value). Optional forms give none for missing and null.
namespace delivery::wire {

// The conversions of the values an object holds, as Qt's object holds them (undefined when missing).
// Every reader of a model goes through these, whatever parsed its text.
class FieldRules {
public:
    explicit FieldRules(const char* model) : model_(model) {}

    std::optional<QString> optText(const char* key, const QJsonValue& v) const;
    std::optional<qint64> optInteger(const char* key, const QJsonValue& v) const;
    std::optional<double> optReal(const char* key, const QJsonValue& v) const;
    std::optional<QJsonObject> optObject(const char* key, const QJsonValue& v) const;
    // None for missing and null; the error for any other value that is not a list.
    void checkList(const char* key, const QJsonValue& v) const;
    // An object whose every value is taken as text.
    QJsonObject textMap(const char* key, QJsonObject map) const;

    template <class T>
    T present(std::optional<T>&& value, const char* key) const {
        if (!value) fail(key, "is missing");
        return std::move(*value);
    }

    QString name(const char* key) const;
    [[noreturn]] void fail(const char* key, const char* what) const;

private:
    const char* model_;
};

// How an object of a parsed text is read: a member found by its key (the last of equal keys), its
// value as Qt's object would hold it (undefined when missing), and the same member taken directly
// when it is a text, an object or a list. Given for QJsonObject here, and for simdjson's objects where
// those are read.
template <class Json>
struct JsonSource;

template <>
struct JsonSource<QJsonObject> {
    using Held = const QJsonObject&;
    using Member = QJsonValue;
    using List = QJsonArray;
    static QJsonValue find(const QJsonObject& json, const char* key) { return json.value(QLatin1String(key)); }
    static const QJsonValue& value(const QJsonValue& member) { return member; }
    static std::optional<QString> string(const QJsonValue& member) {
        return member.isString() ? std::optional<QString>(member.toString()) : std::nullopt;
    }
    static std::optional<QJsonObject> object(const QJsonValue& member) {
        return member.isObject() ? std::optional<QJsonObject>(member.toObject()) : std::nullopt;
    }
    static std::optional<QJsonArray> list(const QJsonValue& member) {
        return member.isArray() ? std::optional<QJsonArray>(member.toArray()) : std::nullopt;
    }
    static QJsonObject qtObject(const QJsonObject& json) { return json; }
};

template <class Json>
class BasicFields {
    using Source = JsonSource<Json>;
    using Member = typename Source::Member;

public:
    using List = typename Source::List;

    BasicFields(const Json& json, const char* model) : json_(json), rules_(model) {}

    QString text(const char* key) const { return rules_.present(optText(key), key); }
    std::optional<QString> optText(const char* key) const {
        const Member found = Source::find(json_, key);
        if (std::optional<QString> text = Source::string(found)) return text;
        return rules_.optText(key, Source::value(found));
    }
    qint64 integer(const char* key) const { return rules_.present(optInteger(key), key); }
    std::optional<qint64> optInteger(const char* key) const {
        return rules_.optInteger(key, Source::value(Source::find(json_, key)));
    }
    double real(const char* key) const { return rules_.present(optReal(key), key); }
    std::optional<double> optReal(const char* key) const {
        return rules_.optReal(key, Source::value(Source::find(json_, key)));
    }
    // The value as Qt's object, kept as it is by the model.
    QJsonObject object(const char* key) const { return rules_.present(optObject(key), key); }
    std::optional<QJsonObject> optObject(const char* key) const {
        return rules_.optObject(key, Source::value(Source::find(json_, key)));
    }
    QJsonObject textMap(const char* key) const { return rules_.textMap(key, object(key)); }

    // The object under the key, for the model it holds to read; the same checks as object().
    Json record(const char* key) const { return rules_.present(optRecord(key), key); }
    std::optional<Json> optRecord(const char* key) const {
        const Member found = Source::find(json_, key);
        if (std::optional<Json> nested = Source::object(found)) return nested;
        (void)rules_.optObject(key, Source::value(found));  // none for missing and null, else the error
        return std::nullopt;
    }

    List list(const char* key) const { return rules_.present(optList(key), key); }
    std::optional<List> optList(const char* key) const {
        const Member found = Source::find(json_, key);
        if (std::optional<List> elements = Source::list(found)) return elements;
        rules_.checkList(key, Source::value(found));
        return std::nullopt;
    }

    // Each element of a list, which must be an object, through `decode`.
    template <class Decode>
    auto objects(const char* key, const List& list, Decode decode) const {
        QList<std::decay_t<decltype(decode(std::declval<const Json&>()))>> out;
        out.reserve(qsizetype(list.size()));
        for (const auto& element : list) out.append(decode(elementObject(key, element)));
        return out;
    }

    // As objects, in slices on the worker threads: for long lists, with a `decode` that is safe
    // to run on several threads at once. The first element that fails (in order) fails the list.
    template <class Decode>
    auto objectsInSlices(const char* key, const List& list, Decode decode) const {
        using Out = QList<std::decay_t<decltype(decode(std::declval<const Json&>()))>>;
        return mapInSlices<Out>(qsizetype(list.size()), [this, key, &list, &decode](qsizetype i) {
            return decode(elementObject(key, list.at(i)));
        });
    }

    // The value as Qt's object holds it.
    QJsonValue raw(const char* key) const { return Source::value(Source::find(json_, key)); }
    static QJsonObject qtObject(const Json& json) { return Source::qtObject(json); }

    QString name(const char* key) const { return rules_.name(key); }
    [[noreturn]] void fail(const char* key, const char* what) const { rules_.fail(key, what); }

private:
    template <class Element>
    Json elementObject(const char* key, const Element& element) const {
        std::optional<Json> object = Source::object(element);
        if (!object) fail(key, "holds an element that is not an object");
        return *object;
    }

    typename Source::Held json_;
    FieldRules rules_;
};

using Fields = BasicFields<QJsonObject>;

// Inserts the value when present; null fields stay out.
template <class T>
void insertIf(OrderedJsonObject& out, const char* key, const std::optional<T>& value) {
    if (value) out.insert(QLatin1String(key), QJsonValue(*value));
}

}  // namespace delivery::wire
