#pragma once

#include <QCoroTask>

#include "injection_container/service_locator.h"

namespace injection_container {

// Fills `sl` once per process: the feature registrations first, then the core services;
// ends by building the session state holder (which queues its bootstrap) and the sync
// engine (no timers). Waits only for the preferences store. A second call fails, because
// every type is registered already.
QCoro::Task<> init();
QCoro::Task<> init(ServiceLocator& locator);

// The feature subsystems' rows, in their order; called first by init().
void registerFeatures(ServiceLocator& locator);

// The core rows before the preferences store (C1) and after it (C2 to C20).
void registerCoreBeforePreferences(ServiceLocator& locator);
void registerCore(ServiceLocator& locator);

// Starts the trusted-time synchronisation without waiting for it.
void startTrustedTimeSync(ServiceLocator& locator = sl);

}  // namespace injection_container
