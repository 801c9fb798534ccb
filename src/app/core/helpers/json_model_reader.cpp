/*
 * Reads the typed fields of one JSON object, held either as a QJsonObject or, when `tree_` is set,
 * as a node of a JsonTextTree. A typed lookup picks the source, gives none for missing or null,
 * and passes anything else to a conversion that throws JsonReadError when the value does not fit.
 * Conversions ending in `At` take a tree node and those ending in `Of` a JSON value; several of
 * the first hand over to the second, so both sources convert alike. The require forms call the opt
 * forms and add an error for none.
 */
#include "core/helpers/json_model_reader.h"

#include <cmath>

namespace json_read {

std::optional<QDateTime> toDateTime(const QJsonValue& value) {
    if (value.isDouble()) {
        const double ms = value.toDouble();
        // The limit is 100,000,000 days of 86,400,000 ms on either side of the epoch, which also
        // keeps the rounded value well inside a qint64.
        if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15) return std::nullopt;
        // Fractions round to the nearest millisecond, so 1500.6 gives 1501. The result is
        // expressed in local time.
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(ms)));
    }
    if (!value.isString()) return std::nullopt;
    return isoDateTime(value.toString());
}

// Unlike json_convert::lenientDateTime(), this tries a single format and does not replace blanks.
std::optional<QDateTime> isoDateTime(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

}  // namespace json_read

// The copy reads the same object; only the name put in front of the key in error messages changes.
JsonModelReader JsonModelReader::as(const char* model) const {
    JsonModelReader other = *this;
    other.model_ = model;
    return other;
}

QJsonValue JsonModelReader::raw(QLatin1StringView key) const {
    if (!tree_) return json_.value(key);
    const int node = tree_->find(node_, key);
    // Undefined is also what QJsonObject::value() gives for a missing key, so callers see the same
    // answer from both sources.
    return node < 0 ? QJsonValue(QJsonValue::Undefined) : tree_->value(node);
}

// A key holding null counts as present here, while has() answers false for it.
bool JsonModelReader::contains(QLatin1StringView key) const {
    return tree_ ? tree_->find(node_, key) >= 0 : json_.contains(key);
}

bool JsonModelReader::has(QLatin1StringView key) const {
    if (tree_) return treeMember(key) >= 0;
    const QJsonValue value = json_.value(key);
    return !value.isUndefined() && !value.isNull();
}

// It neither converts nor raises: a number under the key gives none, where optText() would try to
// turn it into text.
std::optional<QString> JsonModelReader::stringValue(QLatin1StringView key) const {
    if (tree_) {
        const int node = tree_->find(node_, key);
        if (node < 0 || tree_->kind(node) != JsonTextTree::Kind::string) return std::nullopt;
        return tree_->text(node);
    }
    const auto it = json_.constFind(key);
    if (it == json_.constEnd() || !it->isString()) return std::nullopt;
    return it->toString();
}

// Missing and null give none, but a value of another type raises. That error carries this reader's
// model name, while errors inside the nested object carry `model`.
std::optional<JsonModelReader> JsonModelReader::optModel(QLatin1StringView key, const char* model) const {
    if (tree_) {
        const int node = treeMember(key);
        if (node < 0) return std::nullopt;
        if (tree_->kind(node) != JsonTextTree::Kind::object) fail(key, "is not an object");
        return JsonModelReader(*tree_, node, model);
    }
    std::optional<QJsonObject> object = optObject(key);
    if (!object) return std::nullopt;
    return JsonModelReader(*object, model);
}

JsonModelReader JsonModelReader::requireModel(QLatin1StringView key, const char* model) const {
    std::optional<JsonModelReader> object = optModel(key, model);
    if (!object) fail(key, "is missing");
    return *object;
}

// Folds missing and null into -1, so callers need a single test for a negative node before using
// it.
int JsonModelReader::treeMember(QLatin1StringView key) const {
    const int node = tree_->find(node_, key);
    return node < 0 || tree_->kind(node) == JsonTextTree::Kind::null ? -1 : node;
}

// The -1 for missing or null passes through unchecked, so a caller must test for it; any other
// node returned is an array.
int JsonModelReader::treeList(QLatin1StringView key) const {
    const int node = treeMember(key);
    if (node >= 0 && tree_->kind(node) != JsonTextTree::Kind::array) fail(key, "is not a list");
    return node;
}

// The node becomes a QJsonValue and goes through the same conversion as a field of a QJsonObject,
// so both sources accept the same integers.
int JsonModelReader::intAt(QLatin1StringView key, int node) const { return intOf(key, tree_->value(node)); }

double JsonModelReader::numberAt(QLatin1StringView key, int node) const { return numberOf(key, tree_->value(node)); }

QString JsonModelReader::textAt(QLatin1StringView key, int node) const {
    // A string node is read directly; only other kinds need a QJsonValue and the conversion in
    // textOf().
    if (tree_->kind(node) == JsonTextTree::Kind::string) return tree_->text(node);
    return textOf(key, tree_->value(node));
}

bool JsonModelReader::boolAt(QLatin1StringView key, int node) const { return boolOf(key, tree_->value(node)); }

// The kind is checked before the tree is asked for an object, and the error wording matches
// objectOf(), so a message does not depend on the source.
QJsonObject JsonModelReader::objectAt(QLatin1StringView key, int node) const {
    if (tree_->kind(node) != JsonTextTree::Kind::object) fail(key, "is not an object");
    return tree_->object(node);
}

QJsonArray JsonModelReader::listAt(QLatin1StringView key, int node) const {
    if (tree_->kind(node) != JsonTextTree::Kind::array) fail(key, "is not a list");
    return tree_->array(node);
}

QDateTime JsonModelReader::dateTimeAt(QLatin1StringView key, int node) const {
    if (tree_->kind(node) == JsonTextTree::Kind::string) {
        // Strings take the same parser that json_read::toDateTime() uses for them, without
        // building a QJsonValue first. Numbers go on to dateTimeOf() and are read as milliseconds.
        auto read = json_read::isoDateTime(tree_->text(node));
        if (!read) fail(key, "is not a date-time");
        return *read;
    }
    return dateTimeOf(key, tree_->value(node));
}

// Throws with the model, the key and the reason, as in `Task.id: is missing`. The callers rely on
// it not returning: they dereference an optional right after the check.
void JsonModelReader::fail(QLatin1StringView key, const char* what) const {
    throw JsonReadError(QStringLiteral("%1.%2: %3")
                            .arg(QLatin1String(model_), QString(key), QLatin1String(what))
                            .toStdString());
}

QJsonValue JsonModelReader::required(QLatin1StringView key) const {
    QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) fail(key, "is missing");
    return value;
}

// Missing and null are sorted out before this call, so none from json_read::toInt() means a value
// of the wrong kind.
int JsonModelReader::intOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toInt(value);
    if (!read) fail(key, "is not an integer");
    return *read;
}

double JsonModelReader::numberOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toDouble(value);
    if (!read) fail(key, "is not a number");
    return *read;
}

QString JsonModelReader::textOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (value.isString()) return value.toString();
    // The explicit QJsonValue selects the other overload, which does the conversion; passing
    // `value` on as it is would call this one again.
    return textOf(key, QJsonValue(value));
}

// Objects and lists also have two overloads, one for a reference into a stored object and one for
// a separate value. Their checks and messages must stay alike, or the same field would fail
// differently depending on how it was reached.
QJsonObject JsonModelReader::objectOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

QJsonArray JsonModelReader::listOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (!value.isArray()) fail(key, "is not a list");
    return value.toArray();
}

QString JsonModelReader::textOf(QLatin1StringView key, const QJsonValue& value) const {
    if (value.isString()) return value.toString();
    // A value that is not a string may still have a text form; only when json_read::toString()
    // finds none is the field refused.
    auto read = json_read::toString(value);
    if (!read) fail(key, "is not a text");
    return *read;
}

bool JsonModelReader::boolOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toBool(value);
    if (!read) fail(key, "is not a boolean");
    return *read;
}

QJsonObject JsonModelReader::objectOf(QLatin1StringView key, const QJsonValue& value) const {
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

QJsonArray JsonModelReader::listOf(QLatin1StringView key, const QJsonValue& value) const {
    if (!value.isArray()) fail(key, "is not a list");
    return value.toArray();
}

QDateTime JsonModelReader::dateTimeOf(QLatin1StringView key, const QJsonValue& value) const {
    // Numbers and ISO texts are both accepted, so this error covers an unreadable text, a number
    // out of range and any other type.
    auto read = json_read::toDateTime(value);
    if (!read) fail(key, "is not a date-time");
    return *read;
}

// One lookup per field: missing and null give none (or, when required, the missing error). The
// value is read where it is stored; a text is taken from there without an intermediate value.
#define VANTO_READER_FIELD(Type, Name, Of, At)                                      \
    std::optional<Type> JsonModelReader::opt##Name(QLatin1StringView key) const { \
        if (tree_) {                                                              \
            const int node = treeMember(key);                                     \
            if (node < 0) return std::nullopt;                                    \
            return At(key, node);                                                 \
        }                                                                         \
        const auto it = json_.constFind(key);                                     \
        if (it == json_.constEnd() || it->isNull()) return std::nullopt;          \
        return Of(key, *it);                                                      \
    }                                                                             \
    Type JsonModelReader::require##Name(QLatin1StringView key) const {            \
        std::optional<Type> read = opt##Name(key);                                \
        if (!read) fail(key, "is missing");                                       \
        return std::move(*read);                                                  \
    }

// Each line defines two methods, here optInt() and requireInt(). The conversions named last run in
// both, so a value of the wrong type raises from the opt form too; only missing and null give
// none.
VANTO_READER_FIELD(int, Int, intOf, intAt)
VANTO_READER_FIELD(QString, Text, textOf, textAt)
VANTO_READER_FIELD(bool, Bool, boolOf, boolAt)
VANTO_READER_FIELD(QJsonObject, Object, objectOf, objectAt)
VANTO_READER_FIELD(QJsonArray, List, listOf, listAt)
VANTO_READER_FIELD(QDateTime, DateTime, dateTimeOf, dateTimeAt)

#undef VANTO_READER_FIELD

std::optional<double> JsonModelReader::optNumber(QLatin1StringView key) const {
    // The same steps as the opt form above, written out: the tree is asked first, and a missing or
    // null field gives none before any conversion.
    if (tree_) {
        const int node = treeMember(key);
        if (node < 0) return std::nullopt;
        return numberAt(key, node);
    }
    // value() gives Undefined for a missing key, so both tests are needed to tell an absent number
    // from one of the wrong type, which numberOf() refuses.
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return numberOf(key, value);
}
