/*
 * Asks the server for customers and writes the usable ones to the local database before handing
 * the list back. The public method only wraps the coroutine search(), whose exceptions become a
 * failed Result. The writes share one outer transaction, with a nested one per element.
 */
#include "core/sync/repositories/customer_repository.h"

#include <QJsonObject>

#include "core/components/database/app_database.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/networking/result_of.h"
#include "core/sync/engine/record_store.h"

CustomerRepository::CustomerRepository(std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<SyncRemoteDataSource> remote)
    : database_(std::move(database)), remote_(std::move(remote)) {}

QCoro::Task<Result<QJsonArray>> CustomerRepository::searchCustomersRemote(QString query) {
    // search() is static and takes both shared pointers by value, so its frame keeps them alive
    // even if the repository is destroyed while the server call is pending.
    return resultOf(search(remote_, database_, std::move(query)));
}

QCoro::Task<QJsonArray> CustomerRepository::search(std::shared_ptr<SyncRemoteDataSource> remote,
                                                   std::shared_ptr<AppDatabase> database, QString query) {
    const QJsonArray found = co_await remote->searchCustomers(query);
    if (found.isEmpty()) co_return found;
    auto work = [found](db::DbConnection& c) {
        c.transaction([&](db::DbConnection& t) {
            for (const QJsonValue& element : found) {
                if (!element.isObject()) continue;
                try {
                    // Each element in its own savepoint, so a failed one leaves nothing behind.
                    t.transaction([&](db::DbConnection& s) {
                        const CustomerDto dto = CustomerDtoMapper::fromMap(element.toObject());
                        record_store::storeCustomer(s, dto.toCompanion());
                    });
                } catch (const std::exception&) {
                    // A malformed or refused element is skipped; the others are kept.
                }
            }
        });
    };
    // Awaited before returning, so a caller that gets a successful list can already read the
    // stored customers locally.
    co_await database->run(std::move(work));
    co_return found;
}
