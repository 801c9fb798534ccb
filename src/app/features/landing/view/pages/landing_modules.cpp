/*
 * Derives the landing screen's greeting, tenant name and header identity from the hour, the
 * language and the session snapshot. The functions keep no state, and the two that take a snapshot
 * accept null and answer with the product name.
 */
#include "features/landing/view/pages/landing_modules.h"

namespace landing_texts {

QString greeting(int hour, bool arabic) {
    if (hour < 12) return arabic ? QStringLiteral("صباح الخير") : QStringLiteral("Good Morning");
    // The whole hour 16 is included, so 16:59 is still afternoon and 17:00 is evening.
    if (hour <= 16) return arabic ? QStringLiteral("مساء الخير") : QStringLiteral("Good Afternoon");
    return arabic ? QStringLiteral("مساء الخير") : QStringLiteral("Good Evening");
}

QString tenantName(const AppSessionSnapshot* snapshot, bool arabic) {
    if (!snapshot || !snapshot->activeTenant) return kProduct;
    const auto& tenant = *snapshot->activeTenant;
    // A missing (null) name falls back to the other language; an empty one does not.
    const QString& first = arabic ? tenant.companyNameAr : tenant.companyNameEn;
    const QString& second = arabic ? tenant.companyNameEn : tenant.companyNameAr;
    const QString& name = first.isNull() ? second : first;
    // Catches both an empty chosen name and the case where both languages are null.
    return name.isEmpty() ? kProduct : name;
}

Identity identity(const AppSessionSnapshot* snapshot, bool arabic) {
    if (!snapshot) return {kProduct, QString(), true};
    // headerIdentity takes the opposite flag, hence the negation.
    const SessionHeaderIdentity id = snapshot->headerIdentity(!arabic);
    return {id.title.isEmpty() ? kProduct : id.title, id.subtitle, id.isLocation};
}

}  // namespace landing_texts
