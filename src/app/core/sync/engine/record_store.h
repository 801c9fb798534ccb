#pragma once

#include <QJsonObject>
#include <utility>
#include <vector>

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/engine/db_connection.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/item_dto.h"
#include "core/sync/dtos/order_dto.h"
#include "core/sync/dtos/pos_session_dto.h"

// How the engines turn server records into rows, shared by the bootstrap, the pull and the realtime
// path. Every store runs inside the caller's transaction.
namespace record_store {

using ItemWithCategories = CatalogDao::ItemsWithCategories::value_type;

// An item record as the catalog stores it: category ids from "categories" objects or "category_ids",
// "image" from a non-empty "image_view_url", object names and descriptions as JSON text and the
// quantity (a JSON integer, 0 when absent). With `integerActive`, an integer "is_active" counts as a flag.
// With `searchBody`, also the item's searched text where it can be made here (see CatalogDao::SearchIndex).
ItemWithCategories item(const QJsonObject& record, bool integerActive,
                        std::optional<CatalogDao::SearchIndex::Body>* searchBody = nullptr);
// A changed customer as the pull stores it: "is_deleted" dropped, an integer "is_active" as a flag, and
// "global_id" (the id's text), "full_name" and "phone_number" ("") filled in when missing.
QJsonObject normalisedCustomer(const QJsonObject& record);

// Insert or update by id. A record without a uuid keeps the stored one; only a new row gets a new uuid.
void storeCustomer(db::DbConnection& c, db::CustomersCompanion customer);
void storeOrder(db::DbConnection& c, db::OrdersCompanion order);
// Insert or update by id, the money figures with their exact amounts.
void storePosSession(db::DbConnection& c, const PosSessionDto& session);

// "deleted_at" = now on one row of a soft-deleted table; no row, no change.
void softDelete(db::DbConnection& c, const db::TableDescriptor& table, qint64 id, const QDateTime& now);

// A text uuid in its standard form.
QString newUuid();

}  // namespace record_store
