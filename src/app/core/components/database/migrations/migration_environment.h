#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

class SecureStorage;
namespace db {
class DbConnection;
}

// The session entries the upgrade steps read and write.
enum class MigrationSessionEntry { token, isLoggedIn, savedEmail, activeTenantId, deviceMode, deviceId, deviceName, deviceUuid };

// The session side of the upgrade, given by the session layer. The tasks run on the thread that made
// the database; a value of another type than the entry's fails the read.
class MigrationSessionStore {
public:
    virtual ~MigrationSessionStore() = default;
    virtual QCoro::Task<bool> has(MigrationSessionEntry entry) = 0;
    virtual QCoro::Task<std::optional<QString>> text(MigrationSessionEntry entry) = 0;
    virtual QCoro::Task<> setText(MigrationSessionEntry entry, QString value) = 0;
    virtual QCoro::Task<> setFlag(MigrationSessionEntry entry, bool value) = 0;
    virtual QCoro::Task<> remove(MigrationSessionEntry entry) = 0;
    // Forgetting every signed-in user and binding (point-of-sale data stays): the rows join the
    // upgrade's transaction, the entries are removed from outside it.
    virtual void clearSessionRows(db::DbConnection& c) = 0;
    virtual QCoro::Task<> clearSessionEntries() = 0;
};

// Where the upgrade's breadcrumb and the capture of a failed step go.
class MigrationReporter {
public:
    virtual ~MigrationReporter() = default;
    virtual QCoro::Task<> breadcrumb(QString category, QString message) = 0;
    virtual QCoro::Task<> capture(std::exception_ptr error, QMap<QString, QJsonObject> contexts) = 0;
};

// Error tracking as the upgrade reports to it (nothing happens while it is not configured).
class SentryClient;

class ErrorTrackingMigrationReporter final : public MigrationReporter {
public:
    explicit ErrorTrackingMigrationReporter(std::shared_ptr<SentryClient> client) : client_(std::move(client)) {}
    QCoro::Task<> breadcrumb(QString category, QString message) override;
    QCoro::Task<> capture(std::exception_ptr error, QMap<QString, QJsonObject> contexts) override;

private:
    std::shared_ptr<SentryClient> client_;
};

// What the upgrade reaches outside the database file.
struct MigrationEnvironment {
    std::shared_ptr<MigrationSessionStore> session;   // steps 6, 21, 22, 23
    std::shared_ptr<SecureStorage> legacyStorage;     // the legacy items of steps 21, 22, 25
    std::shared_ptr<MigrationReporter> reporter;      // none: nothing is reported
};
