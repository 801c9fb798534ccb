#pragma once

#include <QCoroTask>
#include <QUrl>
#include <functional>
#include <memory>

#include "app_setup/initialization/composition_result.h"
#include "core/services/error_tracking/error_tracking_manager.h"

class UiBinding;
class UpdateChecker;

// The steps of the start-up in the order the runner takes them. The runner is built with
// BootSteps::standard(); tests hand it steps of their own.
struct BootSteps {
    std::function<void()> installErrorPlumbing;
    std::function<std::unique_ptr<ErrorTrackingManager>()> enableErrorTracking;  // phase "errors"
    std::function<void()> installBlocRuntime;
    std::function<void()> initDateFormatting;                  // phase "date-formatting"
    std::function<void(UiBinding&)> initPlatform;              // phase "platform"
    std::function<QCoro::Task<>()> initDependencies;           // phase "deps"
    std::function<void(UpdateChecker&)> triggerUpdateCheck;    // phase "update-check"
    std::function<QCoro::Task<CompositionResult>(ErrorTrackingManager*)> composeDependencies;  // phase "compose"

    static BootSteps standard();
};

namespace boot_steps {
// Qt's message handler to the root logger (the application object guards the event loop).
void installErrorPlumbing();
// The global state-holder observer; every state holder already takes one event of a type at a time.
void installBlocRuntime();
// Loads the date formats of the app's locales.
void initDateFormatting();
// The window's first set-up.
void initPlatform(UiBinding& binding);
// Fills the service registry, then starts the trusted-time sync without waiting for it.
QCoro::Task<> initDependencies();
// Starts the update check against the feed and lets it run on in the background.
void triggerUpdateCheck(UpdateChecker& checker, QUrl feedUrl);
// Composes the root's state holders; the boot's error-tracking manager must exist.
QCoro::Task<CompositionResult> composeDependencies(ErrorTrackingManager* errorTracking);
}  // namespace boot_steps
