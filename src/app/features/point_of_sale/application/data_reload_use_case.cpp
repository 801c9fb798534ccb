/*
 * Forwards the reload screen's needs to two sources: the phase and the reload itself belong to the
 * sync engine, the progress rows to the sync store. Both must be given, as neither pointer is
 * checked.
 */
#include "features/point_of_sale/application/data_reload_use_case.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/networking/result_of.h"
#include "core/sync/engine/sync_engine.h"

DataReloadUseCase::DataReloadUseCase(std::shared_ptr<SyncEngine> engine, std::shared_ptr<SyncDao> syncDao)
    : engine_(std::move(engine)), syncDao_(std::move(syncDao)) {}

db::WatchSubscription DataReloadUseCase::watchPhase(QObject* context, std::function<void(const QString&)> onValue) {
    return engine_->watchBootstrapPhase(context, std::move(onValue));
}

db::WatchSubscription DataReloadUseCase::watchProgress(QObject* context,
                                                       std::function<void(const ProgressRows&)> onValue) {
    return syncDao_->watchAllDatasetProgress(context, std::move(onValue));
}

// The engine's task is wrapped, so the caller awaits a Result.
QCoro::Task<Result<void>> DataReloadUseCase::reloadAll() { return resultOf(engine_->reloadAll()); }
