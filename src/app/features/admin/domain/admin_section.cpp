/*
 * Holds the fixed catalogue of admin sections and answers lookups on it. A section's category,
 * icon and texts come from its row in kSections, reached by enumerator value, while lists by
 * category come from scanning the same table. Texts exist in English and Arabic, and the caller's
 * flag picks one. Nothing changes at run time, so the order of the rows is the one rule to keep.
 */
#include "features/admin/domain/admin_section.h"

namespace {

struct SectionInfo {
    AdminSection section;
    // Untranslated name for describe, which gives "AdminSection.accounting" for that row.
    const char* name;
    AdminCategory category;
    // True for the tenant and system rows, false for the two device rows.
    bool comingSoon;
    const char* icon;
    const char* titleEn;
    const char* titleAr;
    const char* descriptionEn;
    const char* descriptionAr;
};

// Every section, in enumeration order.
const SectionInfo kSections[] = {
    {AdminSection::locationBinding, "locationBinding", AdminCategory::device, false, "map-pin", "Location binding",
     "ربط الموقع", "Change the bound location for this device", "تغيير الموقع المرتبط بهذا الجهاز"},
    {AdminSection::deviceNaming, "deviceNaming", AdminCategory::device, false, "device-desktop", "Device naming",
     "تسمية الجهاز", "Rename or re-register this device", "إعادة تسمية أو تسجيل هذا الجهاز"},
    {AdminSection::usersAndPermissions, "usersAndPermissions", AdminCategory::tenant, true, "users",
     "Users & permissions", "المستخدمون والصلاحيات", "Manage tenant users and roles", "إدارة مستخدمي المنظمة والأدوار"},
    {AdminSection::accounting, "accounting", AdminCategory::tenant, true, "cash-banknote", "Accounting", "المحاسبة",
     "Chart of accounts, fiscal periods, ledgers", "دليل الحسابات، الفترات المالية، السجلات"},
    {AdminSection::generalSettings, "generalSettings", AdminCategory::system, true, "settings", "General settings",
     "الإعدادات العامة", "Theme, locale, density", "السمة، اللغة، الكثافة"},
    {AdminSection::systemCompany, "systemCompany", AdminCategory::system, true, "building", "System company",
     "بيانات المنظمة", "Tenant metadata and company info", "بيانات وصفية ومعلومات المنظمة"},
};

// Row n must describe enumerator n: accounting has the value 3 and reads the fourth row. An
// enumerator added without a row at the same position would return another section's data or read
// past the end of the table.
const SectionInfo& info(AdminSection section) { return kSections[static_cast<int>(section)]; }

// The Arabic literals take several bytes per letter, so they are decoded as UTF-8; a Latin-1
// conversion would make one wrong character of each byte.
QString pick(bool arabic, const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); }

}  // namespace

namespace admin_sections {

const std::vector<AdminCategory>& categories() {
    static const std::vector<AdminCategory> list{AdminCategory::device, AdminCategory::tenant,
                                                 AdminCategory::integrations, AdminCategory::system};
    return list;
}

const std::vector<AdminSection>& all() {
    // Filled from the table on the first call and kept for the whole run, so the returned
    // reference stays valid.
    static const std::vector<AdminSection> list = [] {
        std::vector<AdminSection> out;
        for (const SectionInfo& s : kSections) out.push_back(s.section);
        return out;
    }();
    return list;
}

AdminCategory categoryOf(AdminSection section) { return info(section).category; }
bool isComingSoon(AdminSection section) { return info(section).comingSoon; }
QString iconOf(AdminSection section) { return QString::fromLatin1(info(section).icon); }
QString title(AdminSection section, bool arabic) { return pick(arabic, info(section).titleEn, info(section).titleAr); }
QString description(AdminSection section, bool arabic) {
    return pick(arabic, info(section).descriptionEn, info(section).descriptionAr);
}

QString label(AdminCategory category, bool arabic) {
    switch (category) {
        case AdminCategory::device: return pick(arabic, "Device", "الجهاز");
        case AdminCategory::tenant: return pick(arabic, "Tenant administration", "إدارة المنظمة");
        case AdminCategory::integrations: return pick(arabic, "Integrations & comms", "التكاملات والاتصالات");
        case AdminCategory::system: return pick(arabic, "System", "النظام");
    }
    // Reached only by a value outside the enum. Having no default case lets the compiler warn when
    // a new category lacks a label.
    return {};
}

// A category without rows gives an empty list, as integrations does now, though categories() still
// names it. For device the result is locationBinding, then deviceNaming.
std::vector<AdminSection> sectionsOf(AdminCategory category) {
    std::vector<AdminSection> out;
    for (const SectionInfo& s : kSections)
        if (s.category == category) out.push_back(s.section);
    return out;
}

QString adminSettingsText(bool arabic) { return pick(arabic, "Admin settings", "إعدادات المسؤول"); }

}  // namespace admin_sections

QString describe(AdminSection section) { return QStringLiteral("AdminSection.") + QLatin1String(info(section).name); }

QString describe(AdminCategory category) {
    // Indexed by enumerator value too, so the order must follow AdminCategory: system is 3, the
    // last name.
    static const char* names[] = {"device", "tenant", "integrations", "system"};
    return QStringLiteral("AdminCategory.") + QLatin1String(names[static_cast<int>(category)]);
}
