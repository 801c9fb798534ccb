/*
 * Reads attendance statuses from the server's text and gives their labels in English or Arabic.
 * The enum value indexes one table holding wire text and both labels, and toSlotStatus searches
 * that table through values.
 */
#include "core/constant/slot_status.h"

#include "core/constant/app_localizations.h"
#include "core/constant/wire_label.h"

namespace {

// Rows must follow the order of the enum. Wire texts have to be lower case, because toSlotStatus
// lowers only the incoming text.
constexpr std::array<WireLabel, SlotStatusEnum::count> rows = {{
    {u"on-time", u"On Time", u"في الوقت"},
    {u"time-off", u"Day Off", u"يوم عطلة"},
    {u"late", u"Late", u"متأخر"},
    {u"attended", u"Attended", u"حاضر"},
    {u"incomplete", u"in-complete", u"غير مكتمل"},
    {u"missing-checkout", u"Missing Checkout", u"تسجيل خروج مفقود"},
    {u"holiday", u"Holiday", u"إجازة رسمية"},
    {u"", u"Absent", u"غياب"},
}};

}  // namespace

const std::array<SlotStatusEnum, SlotStatusEnum::count>& SlotStatusEnum::values() {
    static const std::array<SlotStatusEnum, count> all = {onTime,     timeOff,         late,    attended,
                                                          incomplete, missingCheckout, holiday, absent};
    return all;
}

SlotStatusEnum SlotStatusEnum::toSlotStatus(const QString& text) {
    const QString lower = text.toLower();
    // "On-Time" becomes "on-time" and matches; " late" keeps its blank and ends as absent. The
    // absent row is left out of the search because it is the fallback.
    for (SlotStatusEnum status : values())
        if (status != absent && status.wire() == lower) return status;
    return absent;
}

QString SlotStatusEnum::wire() const { return QString::fromUtf16(rows[value_].wire); }
QString SlotStatusEnum::labelEn() const { return QString::fromUtf16(rows[value_].en); }
QString SlotStatusEnum::labelAr() const { return QString::fromUtf16(rows[value_].ar); }
QString SlotStatusEnum::localized(const AppLocalizations& localizations) const {
    return localizations.isEnglish() ? labelEn() : labelAr();
}
