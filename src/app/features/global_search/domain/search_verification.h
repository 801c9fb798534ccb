#pragma once

#include <any>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"

// At least one match; `data` is what the verifier found when it keeps it (the orders page).
struct SearchVerificationFound {
    std::any data;
};
struct SearchVerificationNotFound {};
// The check failed; without a failure the palette shows its generic message.
struct SearchVerificationError {
    std::optional<Failure> failure;
};
using SearchVerification = std::variant<SearchVerificationFound, SearchVerificationNotFound, SearchVerificationError>;
