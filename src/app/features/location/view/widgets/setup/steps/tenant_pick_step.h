#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/location/api/setup_records.h"

class SetupChoiceGrid;

// Step 1: the tenants as cards; a tap reports the tenant's id.
class TenantPickStep : public QWidget {
public:
    TenantPickStep(QList<SetupTenant> tenants, std::optional<QString> selectedId, std::function<void(QString)> onSelect,
                   bool compact, QWidget* parent = nullptr);
    SetupChoiceGrid* grid() const { return grid_; }

private:
    SetupChoiceGrid* grid_;
};
