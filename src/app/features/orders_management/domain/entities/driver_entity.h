#pragma once

#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"

// A driver who can take a sub-order; equal when all seven values are.
struct DriverEntity {
    int id = 0;
    std::optional<int> employeeId;
    QString name;
    std::optional<QString> phoneNumber;
    std::optional<BilingualMessage> firstName;
    std::optional<BilingualMessage> middleName;
    std::optional<BilingualMessage> lastName;
    bool operator==(const DriverEntity&) const = default;
};
