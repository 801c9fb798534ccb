#pragma once

#include <QHashFunctions>
#include <optional>

// The hash of an optional value, consistent with its ==: an empty one hashes apart from a value.
template <class T>
size_t qHashOptional(const std::optional<T>& value, size_t seed = 0) {
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}
