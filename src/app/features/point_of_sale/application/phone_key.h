#pragma once

#include <QString>
#include <optional>

#include "core/helpers/failure.h"
#include "core/helpers/phone_key.h"

// "-" for none or blanks; a Saudi mobile key as "966" + key; any other text trimmed.
QString formatPosPhoneForDisplay(const std::optional<QString>& phone);

// The phone as typed with white space and hyphens removed, other decimal digits read as ASCII.
QString normalizePosPhoneInput(const QString& phone);

// The cashier's phone field: none when valid, else "Required" or the invalid-number message.
std::optional<Failure> validatePosPhone(const QString& phone);
