/*
 * Builds the server answers and the object stack that the inventory tests share. The free
 * functions compose from the inside out: a Row becomes a JSON row, rows and pagination become a
 * list answer, and that becomes the bytes the loopback server sends. InventoryWorld wires one data
 * source and one repository under four use cases, on top of a signed-in world. Tests call signIn
 * before using the stack, then set answers on the world's server and read back what was requested.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <functional>
#include <memory>

#include "features/authenticate/data/auth_conversions.h"
#include "features/inventory/application/fetch_inventory_use_case.h"
#include "features/inventory/application/add_inventory_product_use_case.h"
#include "features/inventory/application/get_stock_filter_lists_use_case.h"
#include "features/inventory/application/source_location_items_use_case.h"
#include "features/inventory/data/datasources/inventory_remote_data_source.h"
#include "features/inventory/data/repositories/inventory_repository_impl.h"
#include "support/sign_in_world.h"
#include "support/test_transport.h"

namespace inventory_test {

using test_support::answer;

inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A body that isn't a JSON object gives an empty object, so a test then fails on the missing key
// instead of on parsing.
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

inline const QString kStockPath = QStringLiteral("/api/list-stock");
inline const QString kItemsPath = QStringLiteral("/api/list-items");
inline const QString kFiltersPath = QStringLiteral("/api/stock-filter-lists");
inline const QString kAddPath = QStringLiteral("/api/add-stock");

// One product as the server would describe it. Quantity, price and tax are JSON values rather than
// numbers, so a test can put a string or another type in their place.
struct Row {
    qint64 id = 1;
    QJsonValue quantity = 10;
    QJsonValue price = 10;
    QString sku = {};
    QString barcode = {};
    // Undefined means that the key is left out of the row altogether, which differs from sending
    // null.
    QJsonValue taxPercent = QJsonValue::Undefined;
};

inline QJsonObject rowJson(const Row& r) {
    QJsonObject row{{"item_id", r.id},
                    {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(r.id)}, {"ar", QStringLiteral("صنف %1").arg(r.id)}}},
                    {"price", r.price},
                    {"quantity", r.quantity}};
    // Empty codes are omitted rather than sent as empty strings, so a default Row has neither key.
    if (!r.sku.isEmpty()) row.insert("sku", r.sku);
    if (!r.barcode.isEmpty()) row.insert("barcode", r.barcode);
    if (!r.taxPercent.isUndefined()) row.insert("tax_percent", r.taxPercent);
    return row;
}

// Only the next address, the page and the page size vary. The total of 100 and the range 1 to 15
// are fixed and don't follow the rows: an answer with two rows still claims them. A missing next
// address is sent as null.
inline QJsonObject pagination(const std::optional<QString>& next, int page = 1, int perPage = 15) {
    return QJsonObject{{"total", 100},
                       {"per_page", perPage},
                       {"current_page", page},
                       {"next_page_url", next ? QJsonValue(*next) : QJsonValue(QJsonValue::Null)},
                       {"prev_page_url", QJsonValue::Null},
                       {"from", 1},
                       {"to", 15}};
}

// The rows key decides which reader the answer fits: "stock_list" for the stock list, "items" for
// the source catalogue.
inline QJsonObject listAnswer(const QJsonArray& rows, const std::optional<QString>& next = std::nullopt,
                              int page = 1, const char* rowsKey = "stock_list") {
    return QJsonObject{{"status", "success"},
                       {"message", QJsonObject{{"en", "ok"}, {"ar", "تم"}}},
                       {"data", QJsonObject{{rowsKey, rows}, {"pagination", pagination(next, page)}}}};
}

inline QByteArray page(const QList<Row>& rows, const std::optional<QString>& next = std::nullopt, int number = 1) {
    QJsonArray array;
    for (const Row& r : rows) array.append(rowJson(r));
    return json(listAnswer(array, next, number));
}

// Ids 1..n from `first`.
inline QList<Row> rows(qint64 first, int count) {
    QList<Row> out;
    // Sets the id alone, so each row keeps the default quantity and price of 10 and has no codes:
    // rows(1, 3) gives the ids 1, 2 and 3.
    for (int i = 0; i < count; ++i) out.append(Row{first + i});
    return out;
}

// The tenant's own next-page address.
inline QString tenantUrl(const QString& pathAndQuery) { return TestTransport::tenantBaseUrl("acme") + pathAndQuery; }

// The inventory stack over the real session and REST client (SignInWorld) of the tenant "acme".
class InventoryWorld {
public:
    // The use cases share a single repository, and through it the one client of the world, so a
    // sign-in applies to them all.
    InventoryWorld() {
        remote = std::make_shared<InventoryRemoteDataSource>(world.client);
        repository = std::make_shared<InventoryRepositoryImpl>(remote);
        fetch = std::make_shared<FetchInventoryUseCase>(repository);
        source = std::make_shared<SourceLocationItemsUseCase>(repository);
        add = std::make_shared<AddInventoryProductUseCase>(repository);
        filters = std::make_shared<GetStockFilterListsUseCase>(repository);
    }

    // Starts the session only if there is none yet, signs in a user whose one tenant is "acme"
    // with the given permissions, and waits until the session has a snapshot.
    void signIn(QStringList permissions = {}) {
        if (!world.session) world.startSession();
        const TenantEntity acme = toEntity(TenantMapper::fromJson(test_support::tenantJson("acme", "Acme", permissions)));
        world.session->add(AppSessionSignedIn{UserInfo{5, "Sara", {}, {}}, {acme}});
        EXPECT_TRUE(test_support::waitUntil([&] { return world.session->currentSnapshot() != nullptr; }));
        EXPECT_TRUE(world.settle());
        // Comes last, after the world has settled, so that requests caused by signing in don't
        // count in a test's own.
        world.server.clearRequests();
    }

    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const { return world.requestsTo(path); }

    // Declared before the stack that is built on its client: members go in reverse order, so these
    // pointers are released while the world still exists.
    test_support::SignInWorld world;
    std::shared_ptr<InventoryRemoteDataSource> remote;
    std::shared_ptr<InventoryRepositoryImpl> repository;
    std::shared_ptr<FetchInventoryUseCase> fetch;
    std::shared_ptr<SourceLocationItemsUseCase> source;
    std::shared_ptr<AddInventoryProductUseCase> add;
    std::shared_ptr<GetStockFilterListsUseCase> filters;
};

}  // namespace inventory_test
