#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace db {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// One slot of a value set: absent, present with a value, or present with NULL.
template <class T>
class Value {
public:
    Value() = default;  // absent
    Value(std::nullopt_t) : state_(State::Null) {}
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Value> && !IsOptional<std::remove_cvref_t<U>>::value &&
                 !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::is_constructible_v<T, U &&>)
    Value(U&& value) : state_(State::Present), value_(T(std::forward<U>(value))) {}
    // Present: the value, or NULL when the optional is empty.
    Value(const std::optional<T>& value) : state_(value ? State::Present : State::Null), value_(value) {}

    static Value absent() { return {}; }

    bool isPresent() const { return state_ != State::Absent; }
    bool isAbsent() const { return state_ == State::Absent; }
    bool isNull() const { return state_ == State::Null; }
    bool hasValue() const { return state_ == State::Present; }
    const T& value() const { return *value_; }
    // The value of a present slot, or the fallback.
    T valueOr(T fallback) const { return hasValue() ? *value_ : std::move(fallback); }

    bool operator==(const Value&) const = default;

private:
    enum class State { Absent, Present, Null };
    State state_ = State::Absent;
    std::optional<T> value_;
};

}  // namespace db
