#pragma once

#include <QString>
#include <span>

// A value the server sends as a code, with its label in each language.
struct WireLabel {
    const char16_t* wire;
    const char16_t* en;
    const char16_t* ar;
};

// The label of `wire` in the table (compared trimmed, in any letter case); a value the table
// does not know is shown as it came.
QString wireLabel(std::span<const WireLabel> table, const QString& wire, bool arabic);
// Whether the table knows `wire`.
bool isKnownWire(std::span<const WireLabel> table, const QString& wire);
