#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/components/database/engine/watch_hub.h"

// A live reading of the sync engine's bootstrap phase ("not_started", "in_progress", "completed"),
// as SyncEngine::watchBootstrapPhase gives it; tests pass their own.
using BootstrapPhaseSource = std::function<db::WatchSubscription(QObject* context, std::function<void(const QString&)>)>;

inline const QString kBootstrapInProgress = QStringLiteral("in_progress");
