/*
 * Declares a callable that is built once with its sources and can be awaited again and again. The
 * time and the session snapshot are read at each call, so a new day or another location is picked
 * up.
 */
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <functional>
#include <memory>

#include "core/helpers/result.h"

class AppDatabase;
class SessionSnapshotSource;

// Today's highest order-reference sequence of the device's location, at the trusted time.
class LastOrderSequenceUseCase {
public:
    using TrustedNow = std::function<QDateTime()>;

    LastOrderSequenceUseCase(std::shared_ptr<AppDatabase> database, TrustedNow trustedNow,
                             std::shared_ptr<SessionSnapshotSource> snapshots);

    QCoro::Task<Result<qint64>> operator()();

private:
    std::shared_ptr<AppDatabase> database_;
    TrustedNow trustedNow_;
    std::shared_ptr<SessionSnapshotSource> snapshots_;
};
