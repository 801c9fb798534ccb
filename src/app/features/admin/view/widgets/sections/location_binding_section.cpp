#include "features/admin/view/widgets/sections/location_binding_section.h"

#include <QVBoxLayout>

#include "features/admin/view/widgets/sections/section_header.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"

LocationBindingSection::LocationBindingSection(QWidget* context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("locationBindingSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = admin_ui::tr(context, "Location binding", "ربط الموقع");
    addSectionHeader(column, {title}, title,
                     admin_ui::tr(context,
                                  "This device is currently bound to a single location. Reassigning will disconnect it from "
                                  "the current location and route all transactions through the new one.",
                                  "هذا الجهاز مرتبط حالياً بموقع واحد. إعادة الربط ستفصله عن الموقع الحالي وتُحوِّل جميع "
                                  "العمليات إلى الموقع الجديد."));
    column->addStretch(1);
}
