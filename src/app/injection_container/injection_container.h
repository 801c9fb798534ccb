#pragma once

#include <QCoroTask>

#include "core/helpers/service_locator.h"

class WebSocketNotificationService;

// The composition root's registry: every long-lived service of the run is made here, once,
// and reached through `sl` or handed to its users' constructors.
namespace injection_container {

// The run's one clock, made here and handed to everything that reads the time or sets a timer.
// Registered by the boot's "errors" phase or, without it, by init(); a registry that has one
// already (a test's manual clock) keeps it.
void registerClock(ServiceLocator& locator = sl);

// The error-tracking client. Registered by the boot's "errors" phase, which reports before
// init() fills the rest of the registry; init() registers it when that phase did not.
void registerErrorTracking(ServiceLocator& locator = sl);

// Fills the registry once per process: the feature registrations first, then the core
// services; ends by building the session state holder (which queues its bootstrap) and the
// sync engine (no timers). Waits only for the preferences store. A second call fails, because
// every type is registered already.
QCoro::Task<> init();
QCoro::Task<> init(ServiceLocator& locator);

// The feature subsystems' rows, in their order; called first by init().
void registerFeatures(ServiceLocator& locator);

// The core rows before the preferences store is open, and after it.
void registerCoreBeforePreferences(ServiceLocator& locator);
void registerCore(ServiceLocator& locator);

// The realtime handlers of the features, registered once on the dispatch that the registry
// builds, in the order each "feature_type" reaches them: store orders, delivery, notifications, item
// quantities, tickets, tasks.
void attachRealtimeHandlers(ServiceLocator& locator, WebSocketNotificationService& dispatch);

// Starts the trusted-time synchronisation without waiting for it.
void startTrustedTimeSync(ServiceLocator& locator = sl);

}  // namespace injection_container
