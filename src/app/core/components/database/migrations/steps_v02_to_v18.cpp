/*
 * Brings old files up to version 18 and holds the list of all steps. Tables are created from the
 * version-29 descriptors rather than as they were at the step's own version, so a table made in
 * step 7 may already have columns that steps 9 to 18 bring; those steps therefore check before
 * they add or rename. Little early data survives: step 2 empties four tables and step 6 clears the
 * session. The steps must run in ascending order, since later ones work on tables that earlier
 * ones made.
 */
#include <QStringList>

#include "core/components/database/migrations/migration_columns.h"
#include "core/components/database/migrations/migration_steps.h"
#include "core/components/database/tables/all_tables.h"

using namespace migration_columns;

namespace migration_steps {

namespace {

const QString kTenant = QStringLiteral("tenant");
const QString kLocation = QStringLiteral("location");
const QString kUser = QStringLiteral("user");
const QString kPermission = QStringLiteral("permision");  // so spelled in the first schemas
const QString kOrders = QStringLiteral("orders");
const QString kCustomers = QStringLiteral("customers");
const QString kPosSessions = QStringLiteral("pos_sessions");

QString q(const QString& name) { return db::quoteIdentifier(name); }

// Uses the descriptor's present definition, so a column added to a descriptor also appears in the
// tables that these old steps create.
void create(db::DbConnection& c, const db::TableDescriptor& table) { c.execute(table.createStatement()); }

// A random version-4 UUID per row, made by SQLite.
const QString kRandomUuid = QStringLiteral(
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)),2) || '-' || "
    "substr('89ab', abs(random()) % 4 + 1, 1) || substr(hex(randomblob(2)),2) || '-' || hex(randomblob(6)))");

}  // namespace

void migrateToV2(MigrationContext& m) {
    auto& c = m.db();
    // Only the rows go; the four tables stay, and step 4 still reads, rebuilds or drops them.
    for (const auto& table : {kLocation, kTenant, kUser, kPermission}) c.execute(QStringLiteral("DELETE FROM ") + q(table));
    addColumn(c, db::LocationData::table(), QStringLiteral("location_id"));
}

void migrateToV3(MigrationContext& m) {
    auto& c = m.db();
    addColumnIfMissing(c, db::TenantData::table(), QStringLiteral("is_user_device"));
    // Also covers a table that already had the column but with NULL in some rows.
    c.execute(QStringLiteral("UPDATE \"tenant\" SET \"is_user_device\" = 0 WHERE \"is_user_device\" IS NULL;"));
}

// Schema 3 to 4. Only rows and values that fit the version-29 tables are carried (step 6 empties them).
void migrateToV4(MigrationContext& m) {
    auto& c = m.db();
    // Read before anything is renamed: this set describes the old user table throughout the step,
    // even after a new one has taken its name.
    const QSet<QString> userColumns = columnNames(c, kUser);
    const bool usersTellLocation = userColumns.contains(QStringLiteral("is_location_user"));

    // The tenant of the store location's own account.
    c.execute(QStringLiteral("ALTER TABLE \"tenant\" RENAME TO \"tenant_old\";"));
    create(c, db::TenantData::table());
    const QSet<QString> old = columnNames(c, QStringLiteral("tenant_old"));
    // Each column the copy depends on is checked first, because SQLite can read a double-quoted
    // name that matches no column as a string literal instead of failing. Without these columns
    // the new tenant table stays empty.
    if (usersTellLocation && userColumns.contains(QStringLiteral("active_tenant")) && old.contains(QStringLiteral("id"))) {
        // The two lists are filled in step: the source at a position supplies the target at the
        // same position, so both must always grow together. The old id becomes tenant_id.
        QStringList targets{QStringLiteral("\"tenant_id\"")};
        QStringList sources{QStringLiteral("\"id\"")};
        const QStringList required{QStringLiteral("domain"), QStringLiteral("company_name_ar"), QStringLiteral("company_name_en"),
                                   QStringLiteral("company_domain"), QStringLiteral("secondary_color"),
                                   QStringLiteral("primary_color"), QStringLiteral("gradient_start_color"),
                                   QStringLiteral("gradient_end_color"), QStringLiteral("logo_square_path")};
        for (const auto& column : required) {
            targets << q(column);
            // A NULL or a missing column becomes empty text. If the old table has domain but no
            // company_name_ar, the sources are COALESCE("domain", '') and ''.
            sources << (old.contains(column) ? QStringLiteral("COALESCE(%1, '')").arg(q(column)) : QStringLiteral("''"));
        }
        // Pairs of new and old name; only the telephone column changed its name.
        const QList<std::pair<QString, QString>> optional{{QStringLiteral("company_telephone"), QStringLiteral("telephone_no")},
                                                          {QStringLiteral("logo_ar_path"), QStringLiteral("logo_ar_path")},
                                                          {QStringLiteral("logo_en_path"), QStringLiteral("logo_en_path")}};
        for (const auto& [target, source] : optional) {
            // Left out of both lists, so the new column takes its default.
            if (!old.contains(source)) continue;
            targets << q(target);
            sources << q(source);
        }
        // The subquery reads the old user table, so this must come before that table is renamed
        // below. OR IGNORE skips a row that breaks a uniqueness or NOT NULL constraint of the new
        // table instead of failing the upgrade.
        c.execute(QStringLiteral("INSERT OR IGNORE INTO \"tenant\" (%1) SELECT %2 FROM \"tenant_old\" WHERE \"id\" IS NOT "
                                 "NULL AND \"id\" IN (SELECT \"active_tenant\" FROM \"user\" WHERE \"is_location_user\" = 1)")
                      .arg(targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", "))));
    }
    c.execute(QStringLiteral("DROP TABLE \"tenant_old\";"));

    // The location user's token, id and e-mail on the location row.
    addColumnIfMissing(c, db::LocationData::table(), QStringLiteral("email"));
    addColumnIfMissing(c, db::LocationData::table(), QStringLiteral("location_user_id"));
    const bool userHasFields = usersTellLocation && userColumns.contains(QStringLiteral("token")) &&
                               userColumns.contains(QStringLiteral("user_id")) && userColumns.contains(QStringLiteral("email"));
    // The token column is not added here, so without it there is nothing to fill and the update is
    // skipped.
    if (userHasFields && columnNames(c, kLocation).contains(QStringLiteral("location_token"))) {
        // Only rows without a token are filled; one that has a token keeps its own values. If
        // there is no location user, the subqueries give NULL for all three columns. This too
        // reads the user table under its old name and has to precede the rename.
        c.execute(QStringLiteral(
            "UPDATE \"location\" SET "
            "\"location_token\" = (SELECT \"token\" FROM \"user\" WHERE \"is_location_user\" = 1 LIMIT 1), "
            "\"location_user_id\" = (SELECT \"user_id\" FROM \"user\" WHERE \"is_location_user\" = 1 LIMIT 1), "
            "\"email\" = (SELECT \"email\" FROM \"user\" WHERE \"is_location_user\" = 1 LIMIT 1) "
            "WHERE \"location_token\" IS NULL"));
    }

    // The person who signed in, as the single user row.
    c.execute(QStringLiteral("ALTER TABLE \"user\" RENAME TO \"user_old\";"));
    create(c, db::UserData::table());
    if (usersTellLocation && userColumns.contains(QStringLiteral("user_id")) && userColumns.contains(QStringLiteral("name"))) {
        // A missing column is replaced by the keyword NULL, unquoted, so the select keeps its four
        // values.
        const QString email = userColumns.contains(QStringLiteral("email")) ? QStringLiteral("\"email\"") : QStringLiteral("NULL");
        const QString phone =
            userColumns.contains(QStringLiteral("phone_number")) ? QStringLiteral("\"phone_number\"") : QStringLiteral("NULL");
        // LIMIT 1 leaves at most one person. Rows without an id or a name are passed over before
        // the limit applies, so an incomplete row does not take the place of a usable one.
        c.execute(QStringLiteral("INSERT INTO \"user\" (\"user_id\", \"name\", \"email\", \"phone_number\") SELECT "
                                 "\"user_id\", \"name\", %1, %2 FROM \"user_old\" WHERE \"is_location_user\" = 0 AND "
                                 "\"user_id\" IS NOT NULL AND \"name\" IS NOT NULL LIMIT 1")
                      .arg(email, phone));
    }
    c.execute(QStringLiteral("DROP TABLE \"user_old\";"));

    // There is no IF EXISTS, so the step relies on the table being there.
    c.execute(QStringLiteral("DROP TABLE \"permision\";"));
}

void migrateToV5(MigrationContext& m) {
    auto& c = m.db();
    // A tenant table rebuilt by step 4 may already have the device columns; device_id stands for
    // both in this check.
    if (columnNames(c, kTenant).contains(QStringLiteral("device_id"))) return;
    addColumn(c, db::TenantData::table(), QStringLiteral("device_id"));
    addColumn(c, db::TenantData::table(), QStringLiteral("device_name"));
}

void clearSessionState(MigrationContext& m) {
    std::shared_ptr<MigrationSessionStore> store = m.session();
    // Deleted through the upgrade's own connection, so these rows come back if a later step fails.
    store->clearSessionRows(m.db());
    // The entries lie outside the file and are removed on the home thread, so a rollback does not
    // restore them. The lambda holds the store by shared pointer, which keeps it alive while the
    // task runs.
    m.await([store] { return store->clearSessionEntries(); });
}

void migrateToV7(MigrationContext& m) {
    auto& c = m.db();
    for (const auto* table : {&db::OutboxOp::table(), &db::SyncStateData::table(), &db::BootstrapStateData::table(),
                              &db::DatasetSyncProgressData::table(), &db::Category::table(), &db::Item::table(),
                              &db::CategoryItem::table()}) {
        create(c, *table);
    }
    // Written out in full because it exists only between versions 7 and 9: step 9 copies its
    // amounts into items and drops it.
    c.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"item_quantities\" (\"id\" INTEGER NOT NULL PRIMARY KEY, \"item_id\" INTEGER NOT "
        "NULL REFERENCES items(id), \"quantity\" INTEGER NOT NULL DEFAULT 0, \"minimum_quantity\" INTEGER NOT NULL "
        "DEFAULT 0, \"location_id\" INTEGER NOT NULL DEFAULT 1, \"created_at\" INTEGER NULL, \"updated_at\" INTEGER NULL, "
        "\"deleted_at\" INTEGER NULL);"));
    for (const auto* table : {&db::Customer::table(), &db::PosSession::table(), &db::Order::table()}) create(c, *table);
}

void migrateToV8(MigrationContext& m) {
    auto& c = m.db();
    // The stored progress rows are discarded with the old table; the new one starts empty.
    c.execute(QStringLiteral("DROP TABLE IF EXISTS ") + db::DatasetSyncProgressData::table().quotedName() + QLatin1Char(';'));
    create(c, db::DatasetSyncProgressData::table());
}

void migrateToV9(MigrationContext& m) {
    auto& c = m.db();
    const auto& items = db::Item::table();
    const QSet<QString> columns = columnNames(c, items.name());
    for (const auto& column : {QStringLiteral("quantity"), QStringLiteral("minimum_quantity")}) {
        // An items table that step 7 has just created may have both columns already, and adding
        // one again would fail.
        if (!columns.contains(column)) addColumn(c, items, column);
    }
    if (tableExists(c, QStringLiteral("item_quantities"))) {
        // One lookup per item instead of a scan of every quantity row.
        c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"item_quantities_item_id\" ON \"item_quantities\" (\"item_id\")"));
        // Each item takes the amounts of its quantity row: a row with quantity 12 and
        // minimum_quantity 3 gives the item 12 and 3. An item without a row gets 0 and 0 through
        // COALESCE, which overwrites what the columns held before.
        c.execute(QStringLiteral(
            "UPDATE \"items\" SET "
            "\"quantity\" = COALESCE((SELECT \"quantity\" FROM \"item_quantities\" WHERE \"item_id\" = \"items\".\"id\"), 0), "
            "\"minimum_quantity\" = COALESCE((SELECT \"minimum_quantity\" FROM \"item_quantities\" WHERE \"item_id\" = "
            "\"items\".\"id\"), 0)"));
    }
    // Dropped only after the copy; its index goes with it.
    c.execute(QStringLiteral("DROP TABLE IF EXISTS \"item_quantities\""));
}

void migrateToV10(MigrationContext& m) { create(m.db(), db::OrderTender::table()); }

void migrateToV11(MigrationContext& m) {
    auto& c = m.db();
    addTextColumnIfMissing(c, kTenant, QStringLiteral("vat_number"));
    addTextColumnIfMissing(c, kTenant, QStringLiteral("commercial_registration"));
    addTextColumnIfMissing(c, kLocation, QStringLiteral("address_text"));
    // An orders table that already has pos_order_qr_code must not get the old name as well, or the
    // rename in step 16 would run into the existing column.
    addTextColumnUnlessAlternate(c, kOrders, QStringLiteral("qr_code_data"), QStringLiteral("pos_order_qr_code"));
    create(c, db::OrderItem::table());
}

void migrateToV12(MigrationContext& m) {
    auto& c = m.db();
    create(c, db::IdMapData::table());
    addColumnIfNotExists(c, kOrders, QStringLiteral("uuid"), QStringLiteral("TEXT"));
    addColumnIfNotExists(c, kCustomers, QStringLiteral("uuid"), QStringLiteral("TEXT"));
    addColumnIfNotExists(c, QStringLiteral("outbox_ops"), QStringLiteral("depends_on_type"), QStringLiteral("TEXT"));
    addColumnIfNotExists(c, QStringLiteral("outbox_ops"), QStringLiteral("depends_on_local_id"), QStringLiteral("TEXT"));
    // SQLite accepts a NOT NULL column on a table with rows only with a non-null default;
    // operations already queued get priority 10.
    addColumnIfNotExists(c, QStringLiteral("outbox_ops"), QStringLiteral("priority"),
                         QStringLiteral("INTEGER NOT NULL DEFAULT 10"));
    for (const auto& table : {kOrders, kCustomers}) {
        // Runs before the unique indexes below, which two rows with an empty uuid would break. The
        // expression is evaluated per row: where randomblob(2) gives A1B2, substr keeps 1B2 and
        // the third group becomes 41b2 after lower. The fourth group starts with one of 8, 9, a
        // and b, since the random number modulo 4 plus 1 gives a position from 1 to 4.
        c.execute(QStringLiteral("UPDATE %1 SET \"uuid\" = %2 WHERE \"uuid\" IS NULL OR \"uuid\" = ''").arg(q(table), kRandomUuid));
    }
    // If duplicate uuids remain among the old rows, this fails and the whole upgrade rolls back.
    c.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"idx_orders_uuid\" ON \"orders\" (\"uuid\")"));
    c.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"idx_customers_uuid\" ON \"customers\" (\"uuid\")"));
}

void addPersonalAccessToken(MigrationContext& m) {
    addTextColumnIfMissing(m.db(), kPosSessions, QStringLiteral("personal_access_token"));
}

void addPosSessionDocuments(MigrationContext& m) {
    // The columns are checked one by one, so a table that has only some of them gets the rest.
    for (const auto& column : {QStringLiteral("nearpay_jwt"), QStringLiteral("cashier_info"), QStringLiteral("vat_number"),
                               QStringLiteral("cr_number")}) {
        addTextColumnIfMissing(m.db(), kPosSessions, column);
    }
}

void migrateToV16(MigrationContext& m) {
    auto& c = m.db();
    // A rename keeps the stored values. The check skips tables that were created with the new name
    // and so never had the old one.
    if (columnNames(c, kOrders).contains(QStringLiteral("qr_code_data"))) {
        c.execute(QStringLiteral("ALTER TABLE \"orders\" RENAME COLUMN \"qr_code_data\" TO \"pos_order_qr_code\""));
    }
}

// Step 10 creates order_tenders from its descriptor, so the column may be there already.
void addTenderMeta(MigrationContext& m) { addTextColumnIfMissing(m.db(), QStringLiteral("order_tenders"), QStringLiteral("meta")); }

void addPosConfiguration(MigrationContext& m) {
    addTextColumnIfMissing(m.db(), kPosSessions, QStringLiteral("pos_configuration"));
}

// onUpgrade looks versions up here and passes over one it does not find, so a new step does
// nothing until it has an entry. Keys must be unique: a std::map built from a list keeps only one
// entry per key. Versions 13 and 24 have empty steps, and a file passes through them unchanged.
std::map<int, std::function<void(MigrationContext&)>> all() {
    return {
        {2, migrateToV2},   {3, migrateToV3},   {4, migrateToV4},   {5, migrateToV5},
        {6, clearSessionState},                 {7, migrateToV7},   {8, migrateToV8},
        {9, migrateToV9},   {10, migrateToV10}, {11, migrateToV11}, {12, migrateToV12},
        {13, [](MigrationContext&) {}},         {14, addPersonalAccessToken},
        {15, addPosSessionDocuments},           {16, migrateToV16}, {17, addTenderMeta},
        {18, addPosConfiguration},              {19, migrateToV19}, {20, migrateToV20},
        {21, migrateToV21}, {22, migrateToV22}, {23, migrateToV23}, {24, [](MigrationContext&) {}},
        {25, migrateToV25}, {26, v26TenantDepartments},             {27, v27DropCanChangeLocation},
        {28, v28DropCanSetLocation},            {29, v29TenantAccessProfile},
    };
}

}  // namespace migration_steps
