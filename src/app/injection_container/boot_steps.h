#pragma once

#include <QCoroTask>
#include <QUrl>
#include <memory>

#include "app_setup/app/boot_steps.h"
#include "app_setup/initialization/composition_result.h"
#include "core/helpers/service_locator.h"
#include "core/services/error_tracking/error_tracking_manager.h"
#include "core/services/update/launch_update_helper.h"

class UiBinding;
class UpdateChecker;

namespace boot_steps {
// The start-up's steps over a registry: they fill it, compose the root from it and release it.
BootSteps standard(ServiceLocator& services = sl);
// Qt's message handler to the root logger (the application object guards the event loop).
void installErrorPlumbing();
// What ends with the run before the registry lets its services go (the sync engine's timers).
void releaseServices(ServiceLocator& services);
// Registers the run's error-tracking client and starts reporting through it when the DSN is set.
std::unique_ptr<ErrorTrackingManager> enableErrorTracking(ServiceLocator& services);
// The global state-holder observer; every state holder already takes one event of a type at a time.
void installBlocRuntime();
// Loads the date formats of the app's locales.
void initDateFormatting();
// The window's first set-up.
void initPlatform(UiBinding& binding);
// Fills the service registry, then starts the trusted-time sync without waiting for it.
QCoro::Task<> initDependencies(ServiceLocator& services);
// Update-check failures to the registry's error-tracking client (nothing before it is registered).
UpdateFailureReporter updateFailureReporter(ServiceLocator& services = sl);
// Starts the update check against the feed and lets it run on in the background.
void triggerUpdateCheck(UpdateChecker& checker, QUrl feedUrl, UpdateFailureReporter reporter);
// Composes the root's state holders; the boot's error-tracking manager must exist.
QCoro::Task<CompositionResult> composeDependencies(ErrorTrackingManager* errorTracking, ServiceLocator& services);
}  // namespace boot_steps
