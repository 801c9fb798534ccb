#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_field.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/view/state/dataset_scope.h"

// The drivers offered for assignment.
struct DriversSection {
    DriverList list;
    QString query;  // the search the list was loaded with
    OperationFlow assign;

    QString describe() const;
    bool operator==(const DriversSection&) const = default;
};

// The order of the detail modal or drawer: a partial seed until the full detail arrives.
struct OrderDetailSection {
    OrderPtr order;
    bool loading = false;
    std::optional<QString> error;  // "" after a failed fetch

    QString describe() const;
    bool operator==(const OrderDetailSection&) const = default;
};

// What the orders screens show: three dataset scopes, the drivers, the detail, the
// configuration, the resend-code progress and the split form's cached options.
struct OrdersState {
    OrderDataset activeDataset = OrderDataset::all;
    DatasetScope orders;
    DatasetScope subOrders;
    DatasetScope all;
    DriversSection drivers;
    OrderDetailSection detail;
    std::optional<OrderConfigEntity> config;
    SchemaStatus configStatus = SchemaStatus::idle;
    OperationFlow resendFlow;
    QList<DynamicFilterOption> receivingLocationSeeds;
    QList<DynamicFilterOption> driverCountSeeds;

    // The active dataset's scope.
    const DatasetScope& scope() const { return scopeOf(activeDataset); }
    const DatasetScope& scopeOf(OrderDataset dataset) const;
    DatasetScope& scopeOf(OrderDataset dataset);
    // A copy with the active scope replaced by the function's result.
    OrdersState mapScope(const std::function<DatasetScope(DatasetScope)>& change) const;
    // A copy with the dataset's scope replaced.
    OrdersState withScope(OrderDataset dataset, DatasetScope scope) const;
    // The number on the dataset toggle, from the "all" tab metas of the scopes.
    int dataSetCount(OrderDataset dataset) const;

    QString describe() const;
    bool operator==(const OrdersState&) const = default;
};
