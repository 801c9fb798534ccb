#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <memory>

class AppDatabase;
class SyncRemoteDataSource;

// Customer search on the server; what it finds is kept in the local customer table.
class CustomerRepository {
public:
    CustomerRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncRemoteDataSource> remote);

    // The server's list unchanged, after upserting every element that decodes; a failing server call
    // passes on, a bad element is skipped.
    QCoro::Task<QJsonArray> searchCustomersRemote(QString query);

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
};
