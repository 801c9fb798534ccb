#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/helpers/type_name.h"

// The text form of an event, state or row for logs. A type gives its own with a
// `QString describe() const` member; it must leave out passwords, codes and tokens.
template <class T>
concept Describable = requires(const T& value) {
    { value.describe() } -> std::convertible_to<QString>;
};

template <class T>
struct IsVariant : std::false_type {};
template <class... Ts>
struct IsVariant<std::variant<Ts...>> : std::true_type {};

template <class T>
QString describe(const T& value) {
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alternative) { return describe(alternative); }, value);
    } else if constexpr (Describable<T>) {
        return value.describe();
    } else {
        return typeNameOf<T>() + QStringLiteral("()");
    }
}

// The type name of a value, or of the alternative a variant holds.
template <class T>
QString describeType(const T& value) {
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alternative) { return describeType(alternative); }, value);
    } else {
        return typeNameOf<T>();
    }
}

// A JSON value as a record prints it: {key: value, ...}, [a, b], texts as they are, null.
QString describeJson(const QJsonValue& value);

// The text form of one field's value: numbers, texts as they are, true/false, "null" for an
// empty optional, lists as [a, b], lists of key and value pairs as {key: value}, JSON values,
// and whatever is Describable (or a variant of such) by its own describe().
template <class T>
QString describeValue(const T& value);

namespace describe_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPairList : std::false_type {};
template <class K, class V>
struct IsPairList<QList<std::pair<K, V>>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {};
}  // namespace describe_detail

template <class T>
QString describeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        return describeJson(value);
    } else if constexpr (std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonArray>) {
        return describeJson(QJsonValue(value));
    } else if constexpr (describe_detail::IsOptional<T>::value) {
        return value ? describeValue(*value) : QStringLiteral("null");
    } else if constexpr (describe_detail::IsPairList<T>::value) {
        QStringList parts;
        for (const auto& [key, entry] : value) parts << describeValue(key) + QStringLiteral(": ") + describeValue(entry);
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    } else if constexpr (describe_detail::IsList<T>::value) {
        QStringList parts;
        for (const auto& entry : value) parts << describeValue(entry);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    } else if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alternative) { return describeValue(alternative); }, value);
    } else {
        static_assert(Describable<T>, "a field value needs a text form");
        return value.describe();
    }
}

// "Name(field: value, field: value)": a record's text form, its fields added in order.
class FieldsText {
public:
    explicit FieldsText(QStringView name) : text_(name.toString() + u'(') {}

    template <class T>
    FieldsText& field(QStringView name, const T& value) {
        return add(name, describeValue(value));
    }
    // A field that must stay out of logs (a person's name or phone): its length only.
    FieldsText& lengthOnly(QStringView name, const QString& value) {
        return add(name, QString::number(value.size()) + QStringLiteral(" chars"));
    }
    QString text() const { return text_ + u')'; }
    operator QString() const { return text(); }

private:
    FieldsText& add(QStringView name, const QString& value) {
        if (!first_) text_ += QStringLiteral(", ");
        first_ = false;
        text_ += name;
        text_ += QStringLiteral(": ");
        text_ += value;
        return *this;
    }

    QString text_;
    bool first_ = true;
};
