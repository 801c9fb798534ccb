#pragma once

#include <QString>

// The one mark for a value that is absent or could not be read.
namespace missing_value {

inline QString text() { return QStringLiteral("—"); }
// The trimmed text, or the mark when it is blank.
inline QString orMark(const QString& value) {
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? text() : trimmed;
}

}  // namespace missing_value
