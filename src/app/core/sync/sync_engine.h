#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>

class AppDatabase;
class CatalogDao;
class OrdersDao;
class SessionDao;
class SyncDao;
class SyncRemoteDataSource;

// Keeps the local database and the server in step: pushes the outbox and pulls changes.
// Construction starts nothing; the timers run only between start() and stop().
class SyncEngine : public QObject {
    Q_OBJECT
public:
    SyncEngine(std::shared_ptr<CatalogDao> catalogDao, std::shared_ptr<AppDatabase> database,
               std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncRemoteDataSource> remote,
               std::shared_ptr<SessionDao> sessionDao, std::shared_ptr<SyncDao> syncDao, QObject* parent = nullptr);
    ~SyncEngine() override;

    void start();
    void stop();
    bool isRunning() const { return running_; }

    // Reloads every synced table from the server, then starts the engine.
    QCoro::Task<> reloadAllData();
    // Asks for a push of the outbox, or a pull of changes, as soon as possible.
    void triggerPush();
    void triggerPull();

    int pushRequests() const { return pushRequests_; }
    int pullRequests() const { return pullRequests_; }

Q_SIGNALS:
    void runningChanged(bool running);

private:
    std::shared_ptr<CatalogDao> catalogDao_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<OrdersDao> ordersDao_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
    std::shared_ptr<SessionDao> sessionDao_;
    std::shared_ptr<SyncDao> syncDao_;
    bool running_ = false;
    int pushRequests_ = 0;
    int pullRequests_ = 0;
};
