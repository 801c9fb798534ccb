#include "features/admin/view/widgets/sections/device_naming_section.h"

#include <QVBoxLayout>

#include "features/admin/view/widgets/sections/section_header.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"

DeviceNamingSection::DeviceNamingSection(QWidget* context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("deviceNamingSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = admin_ui::tr(context, "Device naming", "تسمية الجهاز");
    addSectionHeader(column, {title}, title,
                     admin_ui::tr(context, "Rename Device, new name will appears in reports, receipts, and the admin panel.",
                                  "تغيير اسم الجهازً ،سيظهر الاسم الجديد في التقارير والإيصالات ولوحة الإدارة."));
    column->addStretch(1);
}
