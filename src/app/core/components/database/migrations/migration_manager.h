#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/migrations/migration_context.h"
#include "core/components/database/migrations/migration_environment.h"

// One upgrade step: what brings a file to its version.
using MigrationStep = std::function<void(MigrationContext&)>;

// The schema upgrade of the database's first open. A new file gets the tables from the engine; an
// older one runs every step after its version up to 29, in order, all of them and the new version in
// one transaction: a failed step rolls every row back, leaves the stored version as it was and is
// reported with the "migration" context. Made on the thread that makes the database.
class MigrationManager {
public:
    explicit MigrationManager(MigrationEnvironment environment);
    ~MigrationManager();
    MigrationManager(const MigrationManager&) = delete;
    MigrationManager& operator=(const MigrationManager&) = delete;

    // The upgrade operation the engine runs on the database thread (from, to).
    std::function<void(db::DbConnection&, int, int)> getMigrationStrategy();
    void onUpgrade(db::DbConnection& c, int from, int to);

    // The database is closing: a step waiting for the home thread gives up.
    void abandon() { abandoned_->store(true); }

    // The steps by target version, 2 to 29.
    static const std::map<int, MigrationStep>& migrations();

private:
    void report(std::function<QCoro::Task<>()> work, MigrationContext& context);

    MigrationEnvironment environment_;
    std::unique_ptr<QObject> home_;
    std::shared_ptr<std::atomic<bool>> abandoned_ = std::make_shared<std::atomic<bool>>(false);
};
