#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Whether the date picker takes one date or a range.
enum class AppDateMode { single, range };

// "AppDateMode." followed by the value's name.
QString toString(AppDateMode mode);

// What the date picker returns on Confirm; `end` is always absent in single mode.
struct DatePickerResult {
    std::optional<QDate> start;
    std::optional<QDate> end;
    bool operator==(const DatePickerResult&) const = default;
};
