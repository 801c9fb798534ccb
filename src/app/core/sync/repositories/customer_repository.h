#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <memory>

#include "core/helpers/result.h"

class AppDatabase;
class SyncRemoteDataSource;

// Customer search on the server; what it finds is kept in the local customer table.
class CustomerRepository {
public:
    CustomerRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemoteDataSource> remote);

    // The server's list unchanged, after upserting every element that decodes; a failing server call
    // or store is the result's failure, a bad element is skipped.
    QCoro::Task<Result<QJsonArray>> searchCustomersRemote(QString query);

private:
    static QCoro::Task<QJsonArray> search(std::shared_ptr<SyncRemoteDataSource> remote,
                                          std::shared_ptr<AppDatabase> database, QString query);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
};
