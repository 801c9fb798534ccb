/*
 * Gathers the table descriptors of the catalog, order, sync and binding tables into one ordered
 * list, so that code working on the whole schema need not know each table header.
 */
#pragma once

#include <vector>

#include "core/components/database/tables/location_table.h"
#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/category_items_table.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/bootstrap_state_table.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/components/database/tables/sync/id_map_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/tables/sync/sync_state_table.h"
#include "core/components/database/tables/tenants_table.h"
#include "core/components/database/tables/user_table.h"

namespace db {

// The schema entities of the database: the 16 tables in declaration order, which is also the order in
// which a new file creates them.
inline const std::vector<const TableDescriptor*>& allSchemaEntities() {
    // Built once, on the first call, and shared by later callers. It stores addresses, so each
    // table() must return a reference to a lasting object. A new table has to be added here to be
    // part of a new file. Category and Item come before CategoryItem, whose columns declare
    // references to both.
    static const std::vector<const TableDescriptor*> tables{
        &TenantData::table(),        &LocationData::table(),     &UserData::table(),
        &Category::table(),          &Item::table(),             &CategoryItem::table(),
        &Customer::table(),          &PosSession::table(),       &Order::table(),
        &OrderTender::table(),       &OrderItem::table(),        &OutboxOp::table(),
        &SyncStateData::table(),     &BootstrapStateData::table(), &DatasetSyncProgressData::table(),
        &IdMapData::table(),
    };
    return tables;
}

}  // namespace db
