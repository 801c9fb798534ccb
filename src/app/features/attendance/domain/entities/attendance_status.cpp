/*
 * Maps status words to a shared group and from there to a label or a theme colour, so spellings
 * such as "full" and "complete" look the same. Labels try the punctuality table first and then
 * labelGroup; colours go through colorGroup, which handles a few words itself and leaves the rest
 * to labelGroup. The groups match words exactly, including case, and a missing or unknown status
 * ends in the fallback.
 */
#include "features/attendance/domain/entities/attendance_status.h"

#include "core/constant/wire_label.h"

namespace attendance_status {

bool isInactive(const std::optional<QString>& status) {
    // A missing status counts as active; testing the optional first also keeps the dereferences
    // valid.
    return status && (*status == kAbsent || *status == kTimeOff || *status == kHoliday);
}

}  // namespace attendance_status

namespace {

enum class Group { complete, absent, incomplete, missingCheckout, holiday, timeOff, other };

Group labelGroup(const QString& s) {
    if (s == u"full" || s == u"complete") return Group::complete;
    if (s == u"absent") return Group::absent;
    if (s == u"partially_attended" || s == u"incomplete") return Group::incomplete;
    if (s == u"missing-checkout") return Group::missingCheckout;
    if (s == u"holiday") return Group::holiday;
    if (s == u"time-off") return Group::timeOff;
    return Group::other;
}

Group colorGroup(const QString& s) {
    // Colours merge what labels keep apart: "late" reads "Late" but takes the incomplete colour,
    // and "attended" shares the holiday colour.
    if (s == u"on-time") return Group::complete;
    if (s == u"late") return Group::incomplete;
    if (s == u"attended") return Group::holiday;
    return labelGroup(s);
}

// Statuses that tell how a shift was kept, with the labels of the slot statuses.
constexpr WireLabel kPunctuality[] = {
    {u"late", u"Late", u"متأخر"},
    {u"on-time", u"On Time", u"في الوقت"},
    {u"on time", u"On Time", u"في الوقت"},
    {u"attended", u"Attended", u"حاضر"},
};

}  // namespace

QString attendanceStatusLabel(const std::optional<QString>& status, bool arabic, const QString& fallback) {
    if (!status) return fallback;
    // These words belong to no group of labelGroup, so without this lookup "late" would get the
    // fallback.
    if (isKnownWire(kPunctuality, *status)) return wireLabel(kPunctuality, *status, arabic);
    switch (labelGroup(*status)) {
        case Group::complete: return arabic ? QStringLiteral("مكتمل") : QStringLiteral("Complete");
        case Group::absent: return arabic ? QStringLiteral("غياب") : QStringLiteral("Absent");
        case Group::incomplete: return arabic ? QStringLiteral("غير مكتمل") : QStringLiteral("Incomplete");
        case Group::missingCheckout:
            return arabic ? QStringLiteral("تسجيل خروج مفقود") : QStringLiteral("Missing Checkout");
        case Group::holiday: return arabic ? QStringLiteral("إجازة رسمية") : QStringLiteral("Holiday");
        case Group::timeOff: return arabic ? QStringLiteral("يوم عطلة") : QStringLiteral("Day Off");
        case Group::other: break;
    }
    return fallback;
}

QColor attendanceStatusColor(const std::optional<QString>& status, bool dark, std::optional<QColor> fallback) {
    const Group group = status ? colorGroup(*status) : Group::other;
    // Values are 0xAARRGGBB and fromRgba keeps the alpha byte, so a new colour needs the leading
    // FF to be opaque.
    auto pick = [dark](QRgb light, QRgb night) { return QColor::fromRgba(dark ? night : light); };
    switch (group) {
        case Group::complete: return pick(0xFF067A53, 0xFF3DD68C);
        case Group::absent: return pick(0xFFCC2233, 0xFFF0566A);
        case Group::incomplete: return pick(0xFF9B5A00, 0xFFF5C518);
        case Group::missingCheckout: return pick(0xFFB83E00, 0xFFF87A32);
        case Group::holiday: return pick(0xFF1A4FCC, 0xFF6DA9FF);
        case Group::timeOff: return pick(0xFF5A6070, 0xFF5A6480);
        case Group::other: break;
    }
    return fallback ? *fallback : pick(0xFFA8A399, 0xFF454E6A);
}
