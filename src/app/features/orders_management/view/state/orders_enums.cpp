/*
 * Gives the enumerators of the dataset, view and schema status fixed names for use in texts. The
 * switches have no default, so compiler warnings can point out an enumerator added without a name;
 * a value outside the enumerators falls through to an empty string.
 */
#include "features/orders_management/view/state/orders_enums.h"

QString describeOrderDataset(OrderDataset dataset) {
    switch (dataset) {
    case OrderDataset::all: return QStringLiteral("all");
    case OrderDataset::orders: return QStringLiteral("orders");
    case OrderDataset::subOrders: return QStringLiteral("subOrders");
    }
    return {};
}

QString describeOrderView(OrderView view) {
    switch (view) {
    case OrderView::cards: return QStringLiteral("cards");
    case OrderView::kitchen: return QStringLiteral("kitchen");
    case OrderView::table: return QStringLiteral("table");
    }
    return {};
}

QString describeSchemaStatus(SchemaStatus status) {
    switch (status) {
    case SchemaStatus::idle: return QStringLiteral("idle");
    case SchemaStatus::loading: return QStringLiteral("loading");
    case SchemaStatus::loaded: return QStringLiteral("loaded");
    case SchemaStatus::error: return QStringLiteral("error");
    }
    return {};
}
