#include "features/admin/view/widgets/rebind/location_rebind_wizard.h"

#include <QVBoxLayout>

#include "features/admin/view/widgets/shared/admin_breadcrumb.h"

LocationRebindWizard::LocationRebindWizard(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("locationRebindWizard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdminBreadcrumb({QStringLiteral("Location binding"), QStringLiteral("Reassign device")}));
    column->addStretch(1);
}
