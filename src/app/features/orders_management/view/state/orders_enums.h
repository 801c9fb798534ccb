#pragma once

#include <QString>

// Which orders a scope shows: both kinds, main orders only, sub-orders only.
enum class OrderDataset { all, orders, subOrders };
// How the orders screens lay out the active scope.
enum class OrderView { cards, kitchen, table };
// The load state of the order configuration.
enum class SchemaStatus { idle, loading, loaded, error };

QString describeOrderDataset(OrderDataset dataset);
QString describeOrderView(OrderView view);
QString describeSchemaStatus(SchemaStatus status);
