/*
 * Generates the sync record types from field lists, so that a field is declared in one place. A
 * list is a macro that takes another macro X; passing the FIELD, READ, WRITE, TEXT or CONVERT
 * macro yields the members, the decoding, the encoding, the text form or the companion slots. The
 * templates in sync_dto do the typed work behind those expansions. Decoding applies no defaults;
 * they come in with the conversions. VANTO_SYNC_RECORD belongs in the record's header and
 * VANTO_SYNC_DEFINE_RECORD in a single source file, since it defines functions that are not
 * inline.
 */
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>

#include "core/components/database/engine/value.h"
#include "core/helpers/json_convert.h"

// The sync records are declared once, as a list of fields:
//   X(field, "key", Kind, Req|Opt, column, Conversion)
// From that list come the members, decoding, encoding, equality, hash, the text form and the
// companion of the local table. Kinds: Int, Real, Text, Bool, Object, IntList.
namespace sync_dto {

// A kind pairs the C++ type of a field with its reading and writing. An empty optional from read
// means no value; Req or Opt then decides whether that is an error.
struct Int {
    using T = qint64;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toInteger(v, key); }
    static QJsonValue write(const T& v) { return QJsonValue(v); }
};
struct Real {
    using T = double;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toReal(v, key); }
    static QJsonValue write(const T& v) { return QJsonValue(v); }
};
struct Text {
    using T = QString;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toText(v, key); }
    static QJsonValue write(const T& v) { return QJsonValue(v); }
};
struct Bool {
    using T = bool;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toBoolean(v, key); }
    static QJsonValue write(const T& v) { return QJsonValue(v); }
};
struct Object {
    using T = QJsonObject;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toObject(v, key); }
    static QJsonValue write(const T& v) { return QJsonValue(v); }
};
struct IntList {
    using T = QList<qint64>;
    static std::optional<T> read(const QJsonValue& v, const QString& key) { return json_convert::toIntegerList(v, key); }
    static QJsonValue write(const T& v) {
        QJsonArray out;
        for (const qint64 n : v) out.append(n);
        return out;
    }
};

// Req and Opt choose the member's type: with Int, Req gives qint64 and Opt gives
// std::optional<qint64>.
struct Req {
    template <class K>
    using Field = typename K::T;
};
struct Opt {
    template <class K>
    using Field = std::optional<typename K::T>;
};

template <class K, class R>
using FieldType = typename R::template Field<K>;

template <class K, class R>
FieldType<K, R> readValue(const QJsonValue& json, const QString& key) {
    auto value = K::read(json, key);
    // Decided at compile time because the return types differ: Req unwraps the optional, Opt
    // returns it as it is.
    if constexpr (std::is_same_v<R, Req>) {
        // This relies on fail not returning, as the next line dereferences value.
        if (!value) json_convert::fail(key, "is missing");
        return std::move(*value);
    } else {
        return value;
    }
}

template <class K, class R>
FieldType<K, R> readField(const QJsonObject& map, const QString& key) {
    // QJsonObject::value gives an undefined value for a missing key, so absence reaches K::read as
    // an ordinary argument.
    return readValue<K, R>(map.value(key), key);
}

template <class K, class R>
void writeField(QJsonObject& out, const QString& key, const FieldType<K, R>& value) {
    if constexpr (std::is_same_v<R, Req>) {
        out.insert(key, K::write(value));
    } else {
        // The key is written even without a value, so a key missing from the input comes out as an
        // explicit null.
        out.insert(key, value ? K::write(*value) : QJsonValue(QJsonValue::Null));
    }
}

// Credentials of a record: shown masked in every text form.
inline bool isSecretKey(const QString& key) {
    // Matched on the JSON key, not on the C++ field name such as personalAccessToken.
    return key == QLatin1String("personal_access_token") || key == QLatin1String("nearpay_jwt");
}

template <class K, class R>
QString fieldText(const QString& key, const FieldType<K, R>& value) {
    const QJsonValue json = [&] {
        if constexpr (std::is_same_v<R, Req>) return K::write(value);
        else return value ? K::write(*value) : QJsonValue(QJsonValue::Null);
    }();
    // Tested before the mask, so an empty credential reads null and a set one reads ***: the text
    // tells whether it is there but not what it holds.
    if (json.isNull()) return QStringLiteral("null");
    if (isSecretKey(key)) return QStringLiteral("***");
    return json_read::text(json);
}

// Conversions into a companion slot.
template <class T, class F>
void put(db::Value<T>& slot, const F& value) {
    // T is deduced from the slot, so a plain or optional field is wrapped in the slot's own type.
    // The slot is assigned even for an empty optional.
    slot = db::Value<T>(value);
}
inline db::Value<QDateTime> lenientDate(const std::optional<QString>& text) {
    return db::Value<QDateTime>(json_convert::lenientDateTime(text));
}
inline db::Value<QString> jsonOrNull(const std::optional<QJsonObject>& object) {
    return object ? db::Value<QString>(json_convert::compactText(*object)) : db::Value<QString>(std::nullopt);
}

}  // namespace sync_dto

// The braces value-initialise the member: numbers start at 0, bools at false and optionals empty.
#define VANTO_SYNC_FIELD(field, key, K, R, column, conv) ::sync_dto::FieldType<::sync_dto::K, ::sync_dto::R> field{};
#define VANTO_SYNC_READ(field, key, K, R, column, conv) \
    dto.field = ::sync_dto::readField<::sync_dto::K, ::sync_dto::R>(map, QStringLiteral(key));
// The hash is taken over the JSON these writes build. QJsonObject keeps its keys sorted, so
// reordering a field list does not change the hashed text.
#define VANTO_SYNC_WRITE(field, key, K, R, column, conv) \
    ::sync_dto::writeField<::sync_dto::K, ::sync_dto::R>(json, QStringLiteral(key), dto.field);
// The text uses the C++ name while the mask is looked up by the JSON key: an empty parentId reads
// "parentId: null".
#define VANTO_SYNC_TEXT(field, key, K, R, column, conv) \
    parts << QStringLiteral(#field ": ") + ::sync_dto::fieldText<::sync_dto::K, ::sync_dto::R>(QStringLiteral(key), dto.field);
// The expansion names values and dto, so a toCompanion must have locals of those names. conv is
// pasted onto VANTO_SYNC_CONV_, so OrTrue selects VANTO_SYNC_CONV_OrTrue and a name without such a
// macro does not compile.
#define VANTO_SYNC_CONVERT(field, key, K, R, column, conv) VANTO_SYNC_CONV_##conv(values.column, dto.field, key)

#define VANTO_SYNC_CONV_AsIs(slot, value, key) ::sync_dto::put(slot, value);
#define VANTO_SYNC_CONV_Date(slot, value, key) slot = ::sync_dto::lenientDate(value);
#define VANTO_SYNC_CONV_StrictDate(slot, value, key) slot = ::json_convert::strictDateTime(value, QStringLiteral(key));
#define VANTO_SYNC_CONV_JsonOrNull(slot, value, key) slot = ::sync_dto::jsonOrNull(value);
// An absent object becomes the text {} here, against null with JsonOrNull, so the column gets JSON
// object text either way.
#define VANTO_SYNC_CONV_JsonOrEmpty(slot, value, key) \
    slot = (value) ? ::json_convert::compactText(*(value)) : QStringLiteral("{}");
// Replaces just an absent value: a sent false stays false.
#define VANTO_SYNC_CONV_OrTrue(slot, value, key) slot = (value).value_or(true);
#define VANTO_SYNC_CONV_OrFalse(slot, value, key) slot = (value).value_or(false);
#define VANTO_SYNC_CONV_OrZero(slot, value, key) slot = (value).value_or(0);
#define VANTO_SYNC_CONV_OrProduct(slot, value, key) slot = (value).value_or(QStringLiteral("product"));
// Set when sent; a missing one is made only when the row is first inserted (see the record stores).
#define VANTO_SYNC_CONV_WhenSent(slot, value, key) \
    if (value) slot = *(value);
// Expands to nothing, so its column argument need not exist: change entries pass _ there.
#define VANTO_SYNC_CONV_Skip(slot, value, key)

// The members of a record: its fields, value equality, hash, text form and JSON map.
#define VANTO_SYNC_RECORD(Dto, FIELDS)                         \
    FIELDS(VANTO_SYNC_FIELD)                                   \
    bool operator==(const Dto&) const = default;               \
    QJsonObject toJson() const;                                \
    std::size_t hash() const;                                  \
    QString describe() const;

// Defines the generated members and the mapper's decoding.
#define VANTO_SYNC_DEFINE_RECORD(Dto, FIELDS)                                                             \
    Dto Dto##Mapper::fromMap(const QJsonObject& map) {                                                    \
        Dto dto;                                                                                          \
        FIELDS(VANTO_SYNC_READ)                                                                           \
        return dto;                                                                                       \
    }                                                                                                     \
    QJsonObject Dto##Mapper::toJson(const Dto& dto) {                                                     \
        QJsonObject json;                                                                                 \
        FIELDS(VANTO_SYNC_WRITE)                                                                          \
        return json;                                                                                      \
    }                                                                                                     \
    QJsonObject Dto::toJson() const { return Dto##Mapper::toJson(*this); }                                \
    std::size_t Dto::hash() const {                                                                       \
        return qHash(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));                             \
    }                                                                                                     \
    QString Dto::describe() const {                                                                       \
        const Dto& dto = *this;                                                                           \
        QStringList parts;                                                                                \
        FIELDS(VANTO_SYNC_TEXT)                                                                           \
        return QStringLiteral(#Dto "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');            \
    }
