#pragma once

#include <expected>

#include "core/helpers/failure.h"

// What a repository returns: the value, or the failure screens show.
template <class T>
using Result = std::expected<T, Failure>;
