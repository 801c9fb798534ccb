#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>

#include "app_setup/initialization/composition_result.h"
#include "core/services/error_tracking/error_tracking_manager.h"

class AppDatabase;
class UiBinding;
class UpdateChecker;

// The steps of the start-up in the order the runner takes them. The program hands the runner
// the composition root's steps over the process's registry; tests hand it steps of their own.
struct BootSteps {
    std::function<void()> installErrorPlumbing;
    std::function<std::unique_ptr<ErrorTrackingManager>()> enableErrorTracking;  // phase "errors"
    std::function<void()> installBlocRuntime;
    std::function<void()> initDateFormatting;                  // phase "date-formatting"
    std::function<void(UiBinding&)> initPlatform;              // phase "platform"
    std::function<QCoro::Task<>()> initDependencies;           // phase "deps"
    std::function<void(UpdateChecker&)> triggerUpdateCheck;    // phase "update-check"
    std::function<QCoro::Task<CompositionResult>(ErrorTrackingManager*)> composeDependencies;  // phase "compose"
    // At quit: the registry lets go of its services, the last made first.
    std::function<void()> releaseServices;
    // At quit: the local database if one was made (else null), whose calls in flight are let finish
    // before the release and which is closed after it.
    std::function<std::shared_ptr<AppDatabase>()> database;
};
