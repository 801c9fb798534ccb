#pragma once

#include <QString>
#include <concepts>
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
