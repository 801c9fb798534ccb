#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/result.h"

class SyncDao;
class SyncEngine;

// The reload of the synced data: the engine's bootstrap phase, each dataset's progress, and the
// reload itself.
class DataReloadUseCase {
public:
    using ProgressRows = std::vector<db::DatasetSyncProgressData>;

    DataReloadUseCase(std::shared_ptr<SyncEngine> engine, std::shared_ptr<SyncDao> syncDao);

    // "not_started", "in_progress" or "completed", at once and on every change.
    db::WatchSubscription watchPhase(QObject* context, std::function<void(const QString&)> onValue);
    db::WatchSubscription watchProgress(QObject* context, std::function<void(const ProgressRows&)> onValue);
    QCoro::Task<Result<void>> reloadAll();

private:
    std::shared_ptr<SyncEngine> engine_;
    std::shared_ptr<SyncDao> syncDao_;
};
