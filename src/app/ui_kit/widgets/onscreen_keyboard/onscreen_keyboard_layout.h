#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// A key that types a character; while caps lock is on it types its secondary character, or
// its primary one in upper case when it has none.
struct KeyboardTextKey {
    QString primary;
    std::optional<QString> secondary;
    double widthWeight = 20;
    QString icon;  // the space bar shows an icon

    QString typed(bool capsLock) const;
    bool operator==(const KeyboardTextKey&) const = default;
};

// A key that acts: "backspace", "enter", "capslock" (the only toggle) or "mode_<target>".
struct KeyboardActionKey {
    QString name;
    QString icon;
    QString label;
    double widthWeight = 30;
    bool toggle = false;

    // The target mode of a mode key, else empty.
    QString targetMode() const;
    bool operator==(const KeyboardActionKey&) const = default;
};

using KeyboardKey = std::variant<KeyboardTextKey, KeyboardActionKey>;

// An indented row has a spacer of width weight kIndentWeight before and after its keys.
struct KeyboardRow {
    QList<KeyboardKey> keys;
    bool indented = false;
    static constexpr double kIndentWeight = 10;
    bool operator==(const KeyboardRow&) const = default;
};

struct KeyboardMode {
    QString name;
    QList<KeyboardRow> rows;
    double rowSpacing = 0;
    bool operator==(const KeyboardMode&) const = default;
};

struct KeyboardLayout {
    double aspectRatio = 3;  // width to height
    QList<KeyboardMode> modes;

    const KeyboardMode* mode(const QString& name) const;
    // The mode of a field that names none: the first.
    const KeyboardMode& defaultMode() const { return modes.front(); }
};

// The bilingual layout: "english", "arabic", "symbols", "numeric", made once.
const KeyboardLayout& bilingualKeyboardLayout();
