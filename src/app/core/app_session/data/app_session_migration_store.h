#pragma once

#include <memory>

#include "core/components/database/migrations/migration_environment.h"

class AppSessionPrefs;

// The session's side of the schema upgrade: its entries through AppSessionPrefs, and the clearing of
// the session rows and entries (what AppSessionLocalDataSource.clearStateExceptPosOrders does).
class AppSessionMigrationStore final : public MigrationSessionStore {
public:
    explicit AppSessionMigrationStore(std::shared_ptr<AppSessionPrefs> prefs) : prefs_(std::move(prefs)) {}

    QCoro::Task<bool> has(MigrationSessionEntry entry) override;
    QCoro::Task<std::optional<QString>> text(MigrationSessionEntry entry) override;
    QCoro::Task<> setText(MigrationSessionEntry entry, QString value) override;
    QCoro::Task<> setFlag(MigrationSessionEntry entry, bool value) override;
    QCoro::Task<> remove(MigrationSessionEntry entry) override;
    void clearSessionRows(db::DbConnection& c) override;
    QCoro::Task<> clearSessionEntries() override;

private:
    std::shared_ptr<AppSessionPrefs> prefs_;
};
