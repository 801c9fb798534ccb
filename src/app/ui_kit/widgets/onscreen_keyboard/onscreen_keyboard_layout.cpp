/*
 * Builds the keyboard's modes as plain data and answers lookups on them. The small helpers make
 * single keys, keys() turns a compact string into a run of them, and makeLayout() sets these into
 * rows for the english, arabic, symbols and numeric modes. A mode key carries its target in its
 * own name: targetMode() extracts it and KeyboardLayout::mode() finds the mode, so the names in
 * both places must match exactly.
 */
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard_layout.h"

namespace {
KeyboardTextKey text(const QString& primary, std::optional<QString> secondary = std::nullopt) {
    return KeyboardTextKey{primary, std::move(secondary), 20, QString()};
}
// Made by hand because keys() uses the space as its separator and could never produce one.
KeyboardTextKey space() { return KeyboardTextKey{QStringLiteral(" "), std::nullopt, 100, QStringLiteral("space")}; }
KeyboardActionKey action(const QString& name, const QString& icon) {
    return KeyboardActionKey{name, icon, QString(), 30, name == QLatin1String("capslock")};
}
KeyboardActionKey backspace() { return action(QStringLiteral("backspace"), QStringLiteral("backspace")); }
KeyboardActionKey enter() { return action(QStringLiteral("enter"), QStringLiteral("corner-down-left")); }
KeyboardActionKey capsLock() { return action(QStringLiteral("capslock"), QStringLiteral("arrow-big-up")); }
// The target is stored behind a prefix, \"symbols\" becoming \"mode_symbols\", which is what
// targetMode() relies on.
KeyboardActionKey modeKey(const QString& label, const QString& target) {
    return KeyboardActionKey{QStringLiteral("mode_") + target, QString(), label, 30, false};
}

// Keys from pairs "p/s" separated by spaces; a lone character has no secondary.
QList<KeyboardKey> keys(const QString& pairs) {
    QList<KeyboardKey> out;
    for (const QString& item : pairs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The search starts at index 1 so that a slash can itself be a primary: in the symbols
        // mode, two slashes and a backslash give a slash with a backslash as its secondary.
        const qsizetype slash = item.indexOf(QLatin1Char('/'), 1);
        if (slash > 0) out << text(item.left(slash), item.mid(slash + 1));
        else out << text(item);
    }
    return out;
}

// The list is taken by value, so the first and last keys are added to a copy of the function's
// own.
QList<KeyboardKey> wrap(KeyboardKey first, QList<KeyboardKey> middle, KeyboardKey last) {
    middle.prepend(std::move(first));
    middle.append(std::move(last));
    return middle;
}

KeyboardLayout makeLayout() {
    KeyboardLayout layout;
    layout.aspectRatio = 3;
    const QString symbols = QStringLiteral("symbols");
    layout.modes << KeyboardMode{
        QStringLiteral("english"),
        {
            {keys(QStringLiteral("1/! 2/@ 3/# 4/$ 5/% 6/^ 7/& 8/* 9/( 0/)")), false},
            {keys(QStringLiteral("q w e r t y u i o p")), false},
            {keys(QStringLiteral("a s d f g h j k l")), true},
            {wrap(capsLock(), keys(QStringLiteral("z x c v b n m")), backspace()), false},
            {{modeKey(QStringLiteral("?123"), symbols), modeKey(QStringLiteral("ع"), QStringLiteral("arabic")), space(),
              text(QStringLiteral(".")), enter()},
             false},
        },
        0};
    // Only some letters here have a secondary. The others go through toUpper() under caps lock,
    // which leaves Arabic letters unchanged because they have no case.
    layout.modes << KeyboardMode{
        QStringLiteral("arabic"),
        {
            {keys(QStringLiteral("١/1 ٢/2 ٣/3 ٤/4 ٥/5 ٦/6 ٧/7 ٨/8 ٩/9 ٠/0")), false},
            {keys(QStringLiteral("ض ص ث ق ف غ ع ه خ ح")), false},
            {keys(QStringLiteral("ش س ي/ئ ب ل/لا ا/ء ت ن م ك")), true},
            {wrap(capsLock(), keys(QStringLiteral("ذ ج ر ز و/ؤ ة/ى د ط/ظ")), backspace()), false},
            {{modeKey(QStringLiteral("?123"), symbols), modeKey(QStringLiteral("EN"), QStringLiteral("english")),
              space(), text(QStringLiteral(".")), enter()},
             false},
        },
        0};
    QList<KeyboardKey> symbolsThird{capsLock(), text(QStringLiteral("*"), QStringLiteral("%")),
                                    text(QStringLiteral("\""), QStringLiteral("©")),
                                    text(QStringLiteral("'"), QStringLiteral("®")),
                                    text(QStringLiteral(":"), QStringLiteral("™")),
                                    text(QStringLiteral(";"), QStringLiteral("✓")),
                                    text(QStringLiteral("!"), QStringLiteral("[")),
                                    text(QStringLiteral("?"), QStringLiteral("]")), backspace()};
    // The ABC key leads to english even when the symbols were opened from the arabic mode.
    layout.modes << KeyboardMode{
        symbols,
        {
            {keys(QStringLiteral("1/~ 2/` 3/| 4/• 5/√ 6/π 7/÷ 8/× 9/§ 0/∆")), false},
            {keys(QStringLiteral("@/£ #/¢ $/€ _/¥ &/^ -/° +/= (/{ )/} //\\")), false},
            {symbolsThird, false},
            {{modeKey(QStringLiteral("ABC"), QStringLiteral("english")), text(QStringLiteral(","), QStringLiteral("<")),
              space(), text(QStringLiteral("."), QStringLiteral(">")), enter()},
             false},
        },
        20};
    // No mode key targets this mode and it contains none, so it has to be requested by name, for
    // instance through the mode argument of onFieldFocusChanged.
    layout.modes << KeyboardMode{
        QStringLiteral("numeric"),
        {
            {keys(QStringLiteral("1 2 3")), false},
            {keys(QStringLiteral("4 5 6")), false},
            {keys(QStringLiteral("7 8 9")), false},
            {{backspace(), text(QStringLiteral("0")), enter()}, false},
        },
        0};
    return layout;
}
}  // namespace

QString KeyboardTextKey::typed(bool capsLock) const {
    if (!capsLock) return primary;
    // Under caps lock \"1\" types its secondary \"!\", while \"q\" has none and types \"Q\".
    return secondary ? *secondary : primary.toUpper();
}

QString KeyboardActionKey::targetMode() const {
    // The 5 is the length of the prefix and must change with it. Keys such as enter give an empty
    // string, meaning no switch.
    return name.startsWith(QLatin1String("mode_")) ? name.mid(5) : QString();
}

// The result points into modes, so it holds only as long as the layout lives and its list is
// unchanged; an unknown name gives null, which callers must check.
const KeyboardMode* KeyboardLayout::mode(const QString& name) const {
    for (const KeyboardMode& m : modes)
        if (m.name == name) return &m;
    return nullptr;
}

const KeyboardLayout& bilingualKeyboardLayout() {
    // Built on the first call and then shared by every caller, so pointers from mode() on this
    // layout stay good until the program's statics are destroyed.
    static const KeyboardLayout layout = makeLayout();
    return layout;
}
