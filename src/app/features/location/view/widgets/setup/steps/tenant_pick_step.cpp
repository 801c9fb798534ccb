/*
 * Shows the tenants as a grid of choice cards under a step heading. The constructor turns each
 * tenant into a card whose tap calls onSelect with that tenant's id, then frames heading and grid
 * together. The step does not record a tap itself; the selected mark comes from the selectedId
 * given at construction.
 */
#include "features/location/view/widgets/setup/steps/tenant_pick_step.h"

#include "features/location/view/widgets/setup/shared/setup_choice_grid.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "ui_kit/widgets/context_extension.h"

TenantPickStep::TenantPickStep(QList<SetupTenant> tenants, std::optional<QString> selectedId,
                               std::function<void(QString)> onSelect, bool compact, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tenantPickStep"));
    auto* intro = new SetupStepIntro(
        ctx::tr2(this, QStringLiteral("Step 1 From 4"), QStringLiteral("الخطوة 1 من 4")),
        ctx::tr2(this, QStringLiteral("Which tenant is this device for?"), QStringLiteral("لأي شركة هذا الجهاز؟")),
        ctx::tr2(this,
                 QStringLiteral("You have access to the tenants listed below. Select the organisation this counter will "
                                "belong to."),
                 QStringLiteral("لديك وصول إلى الشركات أدناه. اختر المنظمة التي ينتمي إليها هذا الجهاز.")),
        this);
    std::vector<QWidget*> cards;
    for (const SetupTenant& tenant : tenants) {
        // The id is copied so that the card's callback owns it; the tenants list is gone once the
        // constructor returns, long before a tap.
        const QString id = tenant.id;
        // An absent selectedId equals no id, so no card starts out selected.
        cards.push_back(new SetupChoiceCard(tenant.name, tenant.initials(), tenant.logoPath, selectedId == id,
                                            [onSelect, id] {
                                                // Calling an empty std::function would throw, so a
                                                // step built without a callback ignores taps.
                                                if (onSelect) onSelect(id);
                                            },
                                            this));
    }
    grid_ = new SetupChoiceGrid(std::move(cards), compact ? 1.0 : 1.5, compact ? 150 : 250, false, false, {}, this);
    setupStepFrame(this, intro, grid_);
}
