/*
 * Supplies the wizard's wording in English or Arabic and the time gate for its paging. The text
 * functions keep no state and take the language as a flag, so the caller decides it on each call;
 * the gate remembers when it last let a call through.
 */
#include "features/admin/view/widgets/rebind/rebind_texts.h"

#include "core/helpers/clock.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace rebind_texts {

namespace {
QString pick(bool arabic, const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); }
}  // namespace

// For example, "  Desk 4 " gives "Desk 4 (new registration)", and a name of spaces only counts as
// empty.
QString deviceLabel(const QString& name, bool arabic) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return missing_value::text();
    return trimmed + QLatin1Char(' ') + pick(arabic, "(new registration)", "(تسجيل جديد)");
}

QString modeLabel(bool personal, bool arabic) {
    return personal ? pick(arabic, "Personal Use", "استخدام شخصي") : pick(arabic, "Shared location", "موقع مشترك");
}

QString successTitle(bool arabic) { return pick(arabic, "Device reassigned", "تمّت إعادة ربط الجهاز"); }

// The sign-out text names neither location nor tenant, so both are ignored when requiresLogout is
// set.
QString successMessage(bool requiresLogout, const QString& location, const QString& tenant, bool arabic) {
    if (requiresLogout)
        return pick(arabic,
                    "This device is now a personal device, so the current session is no longer valid. Reset the app to "
                    "sign out, then sign in again to continue.",
                    "أصبح هذا الجهاز الآن جهازًا شخصيًا، ولم تعد الجلسة الحالية صالحة. أعد تعيين التطبيق لتسجيل الخروج، "
                    "ثم سجّل الدخول مرة أخرى للمتابعة.");
    if (arabic) return QStringLiteral("هذا الجهاز مرتبط الآن بـ ") + location + QStringLiteral(" ضمن ") + tenant + QStringLiteral(".");
    return QStringLiteral("This device is now bound to ") + location + QStringLiteral(" under ") + tenant + QStringLiteral(".");
}

QString successButton(bool requiresLogout, bool arabic) {
    return requiresLogout ? pick(arabic, "Reset app", "إعادة تعيين التطبيق") : pick(arabic, "Done", "تم");
}

QString duplicateName(bool arabic) {
    return pick(arabic,
                "A device with this name is already registered at this location. Please choose a different name.",
                "يوجد جهاز بهذا الاسم مسجّل في هذا الموقع. الرجاء اختيار اسم مختلف.");
}

QString bindFailed(bool arabic) { return pick(arabic, "Bind failed", "فشل الربط"); }
QString loadFailed(bool arabic) { return pick(arabic, "Failed to load", "فشل التحميل"); }

}  // namespace rebind_texts

// After a pass at 1000 ms with the default period, a call at 1500 is refused and one at 1800
// passes. A refused call leaves last_ alone, so steady scrolling cannot push the next pass further
// away.
bool LoadMoreGate::pass() {
    const std::chrono::milliseconds now = clock_.elapsed();
    if (recorded_ && now - last_ < period_) return false;
    recorded_ = true;
    last_ = now;
    return true;
}
