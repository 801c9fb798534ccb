#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_enums.h"

enum class KeypadKeyType { number, dot, backspace, toggleSign, selectField, quickAdd };

// One key of a point-of-sale keypad; a layout is rows of keys, drawn top to bottom.
struct KeypadKey {
    KeypadKeyType type = KeypadKeyType::number;
    QString label;   // shown; for digits and the dot also what is typed
    QString icon;    // a kit icon name, shown instead of the label when set
    std::optional<KeypadMode> mode;  // the field a selectField key selects
    std::optional<Money> value;      // the amount a quickAdd key adds

    bool operator==(const KeypadKey&) const = default;

    using Rows = std::vector<std::vector<KeypadKey>>;
    // The order pane's layout; the field keys' labels in the given language.
    static Rows posKeypad(bool arabic);
    static Rows paymentKeypad();
    static Rows scannerKeypad();
};
