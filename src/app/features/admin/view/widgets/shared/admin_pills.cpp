/*
 * Defines two ready-made badges that differ in tone, icon, label and tap action. Both take their
 * shared look from pillOptions(), which runs before the VantoBadge base is constructed and so
 * reads theme and language from the passed context, not from the pill itself.
 */
#include "features/admin/view/widgets/shared/admin_pills.h"

#include "features/admin/view/widgets/shared/admin_breadcrumb.h"

namespace {

VantoBadge::Options pillOptions(QWidget* context, VantoBadgeTone tone, const QString& icon, const QString& label,
                                std::function<void()> onTap) {
    VantoBadge::Options o;
    o.icon = icon;
    o.size = VantoBadgeSize::md;
    o.uppercase = false;
    // The tooltip repeats the label, which keeps it readable when only the icon shows.
    o.tooltip = label;
    o.compact = true;
    o.onTap = std::move(onTap);
    // A fixed colour, worked out once from the context's theme at construction.
    o.iconColor = VantoBadge::tonePalette(context, tone).foreground;
    return o;
}

}  // namespace

// The empty callback means this pill has no tap action.
AdminModePill::AdminModePill(QWidget* context, QWidget* parent)
    : VantoBadge(VantoBadgeTone::primary, admin_ui::tr(context, "Admin mode", "وضع المسؤول"),
                 pillOptions(context, VantoBadgeTone::primary, QStringLiteral("shield-check"),
                             admin_ui::tr(context, "Admin mode", "وضع المسؤول"), {}),
                 parent) {
    setObjectName(QStringLiteral("adminModePill"));
}

ExitAdminPill::ExitAdminPill(QWidget* context, std::function<void()> onTap, QWidget* parent)
    : VantoBadge(VantoBadgeTone::danger, admin_ui::tr(context, "Exit admin", "الخروج من وضع المسؤول"),
                 pillOptions(context, VantoBadgeTone::danger, QStringLiteral("logout"),
                             admin_ui::tr(context, "Exit admin", "الخروج من وضع المسؤول"), std::move(onTap)),
                 parent) {
    setObjectName(QStringLiteral("exitAdminPill"));
}
