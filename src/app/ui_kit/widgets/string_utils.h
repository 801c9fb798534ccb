#pragma once

#include <QString>

struct StringUtils {
    // The upper-case first letters of the first two words ("" for a blank name).
    static QString getNameInitials(const QString& name);
};
