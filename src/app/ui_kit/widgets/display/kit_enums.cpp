/*
 * Turns the enumerations into text by using each value's number as an index into a table of names.
 */
#include "ui_kit/widgets/display/kit_enums.h"

#include <array>

namespace {
// The names must stand in the order in which the enumeration declares its values, since only the
// position links them: VantoBadgeTone::success is 3 and picks the fourth name. at() throws for a
// number outside the table, so a new value needs its name and a larger array size.
template <size_t N>
QString named(const char* type, const std::array<const char*, N>& names, int index) {
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(names.at(size_t(index)));
}
}  // namespace

QString describe(VantoBadgeTone value) {
    static constexpr std::array<const char*, 7> names{"primary", "secondary", "tertiary", "success",
                                                      "warning", "danger",    "neutral"};
    return named("VantoBadgeTone", names, int(value));
}

QString describe(VantoBadgeSize value) {
    static constexpr std::array<const char*, 2> names{"sm", "md"};
    return named("VantoBadgeSize", names, int(value));
}

QString describe(AppTextLinkSize value) {
    static constexpr std::array<const char*, 3> names{"small", "medium", "large"};
    return named("AppTextLinkSize", names, int(value));
}

QString describe(AppTextLinkWeight value) {
    static constexpr std::array<const char*, 2> names{"tight", "thick"};
    return named("AppTextLinkWeight", names, int(value));
}

QString describe(VantoBannerTone value) {
    static constexpr std::array<const char*, 3> names{"error", "warning", "info"};
    return named("VantoBannerTone", names, int(value));
}
