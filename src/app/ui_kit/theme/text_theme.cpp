/*
 * Turns one table of sizes, weights and line heights into the text styles of a theme, and a single
 * style into a QFont. The device class and the script pick one of four size and weight pairs per
 * role, while letter spacing is shared by all four. The family and its fallbacks are copied into
 * every style, so each style can make its font alone.
 */
#include "ui_kit/theme/text_theme.h"

#include <cmath>

namespace {
struct SizeWeight {
    double size;
    int weight;
};
struct RoleRow {
    const char* name;
    SizeWeight latin, latinCompact, arabic, arabicCompact;
    double height;
    double arabicHeight;  // 0: same as height
    double letterSpacing;
};

// Rows stand in the order of TextRole, because a role is cast to its index here. Reordering either
// one alone would silently give roles the wrong style.
constexpr RoleRow kRows[kTextRoleCount] = {
    {"displayLarge", {57, 400}, {40, 400}, {54, 400}, {38, 400}, 1.12, 0, -0.25},
    {"displayMedium", {45, 400}, {36, 400}, {42, 400}, {34, 400}, 1.16, 0, 0},
    {"displaySmall", {36, 400}, {32, 400}, {34, 400}, {30, 400}, 1.22, 0, 0},
    {"headlineLarge", {32, 600}, {28, 600}, {30, 700}, {26, 700}, 1.25, 0, 0},
    {"headlineMedium", {28, 600}, {24, 600}, {28, 700}, {22, 700}, 1.29, 0, 0},
    {"headlineSmall", {24, 600}, {20, 600}, {24, 700}, {20, 700}, 1.33, 0, 0},
    {"titleLarge", {22, 500}, {18, 500}, {22, 700}, {18, 700}, 1.27, 0, 0},
    {"titleMedium", {18, 500}, {15, 500}, {16, 700}, {15, 700}, 1.5, 0, 0.15},
    {"titleSmall", {15, 500}, {13, 500}, {14, 700}, {13, 700}, 1.43, 0, 0.1},
    {"bodyLarge", {18, 400}, {16, 400}, {18, 400}, {16, 400}, 1.5, 1.0, 0.5},
    {"bodyMedium", {16, 400}, {15, 400}, {16, 400}, {14, 400}, 1.43, 1.0, 0.25},
    {"bodySmall", {14, 400}, {12, 400}, {14, 400}, {12, 400}, 1.33, 1.0, 0.4},
    {"labelLarge", {14, 500}, {12, 500}, {14, 500}, {13, 700}, 1.43, 0, 0.1},
    {"labelMedium", {12, 500}, {11, 500}, {12, 700}, {11, 700}, 1.33, 0, 0.5},
    {"labelSmall", {11, 500}, {10, 500}, {11, 700}, {10, 700}, 1.45, 0, 0.5},
};
}  // namespace

QString textRoleName(TextRole role) { return QString::fromLatin1(kRows[static_cast<int>(role)].name); }

// The limits lie halfway between the hundreds, so a value goes to the nearest step: 640 gives
// DemiBold, 650 gives Bold.
QFont::Weight fontWeightOf(int cssWeight) {
    if (cssWeight >= 850) return QFont::Black;
    if (cssWeight >= 750) return QFont::ExtraBold;
    if (cssWeight >= 650) return QFont::Bold;
    if (cssWeight >= 550) return QFont::DemiBold;
    if (cssWeight >= 450) return QFont::Medium;
    if (cssWeight >= 350) return QFont::Normal;
    if (cssWeight >= 250) return QFont::Light;
    if (cssWeight >= 150) return QFont::ExtraLight;
    return QFont::Thin;
}

// QFont has no line height, so `height` is not carried over and must be applied where the text is
// laid out.
QFont TextStyle::toFont() const {
    QFont font;
    QStringList families{family};
    families << fallbacks;
    // QString() equals any empty string, so an unset family or a blank fallback drops out.
    families.removeAll(QString());
    font.setFamilies(families);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

TextTheme buildTextTheme(DeviceClass deviceClass, const QString& family, const QStringList& fallbacks, bool arabic) {
    const bool compact = isCompactSize(deviceClass);
    TextTheme theme;
    for (int i = 0; i < kTextRoleCount; ++i) {
        const RoleRow& row = kRows[i];
        const SizeWeight sw = arabic ? (compact ? row.arabicCompact : row.arabic)
                                     : (compact ? row.latinCompact : row.latin);
        // Arabic takes its own line height only where the row has one: compact Arabic bodyMedium
        // is 14 px at 1.0, while compact Arabic titleLarge keeps the shared 1.27.
        theme.styles[i] = TextStyle{sw.size,
                                    sw.weight,
                                    arabic && row.arabicHeight > 0 ? row.arabicHeight : row.height,
                                    row.letterSpacing,
                                    family,
                                    fallbacks};
    }
    return theme;
}
