#pragma once

#include <QString>
#include <QVariant>

// One choice of a labelled dropdown; an invalid value stands for "no value" (such as "All").
struct AppDropdownOption {
    QVariant value;
    QString label;
    bool operator==(const AppDropdownOption&) const = default;
};
