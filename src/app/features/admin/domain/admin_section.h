#pragma once

#include <QString>
#include <vector>

// The groups of the admin sections, in the order the list shows them.
enum class AdminCategory { device, tenant, integrations, system };

// The admin sections, in list order; each belongs to one category.
enum class AdminSection { locationBinding, deviceNaming, usersAndPermissions, accounting, generalSettings, systemCompany };

namespace admin_sections {

const std::vector<AdminCategory>& categories();
const std::vector<AdminSection>& all();

AdminCategory categoryOf(AdminSection section);
bool isComingSoon(AdminSection section);
// The outline icon's name.
QString iconOf(AdminSection section);
QString title(AdminSection section, bool arabic);
QString description(AdminSection section, bool arabic);
QString label(AdminCategory category, bool arabic);
// The sections of a category, in list order.
std::vector<AdminSection> sectionsOf(AdminCategory category);
// "Admin settings" / "إعدادات المسؤول", the root of every admin trail.
QString adminSettingsText(bool arabic);

}  // namespace admin_sections

// "AdminSection.locationBinding", "AdminCategory.device".
QString describe(AdminSection section);
QString describe(AdminCategory category);
