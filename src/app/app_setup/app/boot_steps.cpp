/*
 * Fills the table of start-up steps with their real implementations and defines those that need
 * more than a forwarded call. The steps hand results on through process-wide objects such as the
 * root logger, the global bloc observer and the injection container, not through return values,
 * except for error tracking and the composition.
 */
#include "app_setup/app/boot_steps.h"

#include <QDate>
#include <QLocale>
#include <stdexcept>

#include "app_setup/app/window_manager_handler.h"
#include "app_setup/initialization/composition_root.h"
#include "core/helpers/detached.h"
#include "core/services/error_tracking/error_tracking_setup.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/error_plumbing.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/update/launch_update_helper.h"
#include "core/state/bloc_observer.h"
#include "injection_container/injection_container.h"

BootSteps BootSteps::standard() {
    return BootSteps{
        .installErrorPlumbing = boot_steps::installErrorPlumbing,
        .enableErrorTracking = [] { return ::enableErrorTracking(); },
        .installBlocRuntime = boot_steps::installBlocRuntime,
        .initDateFormatting = boot_steps::initDateFormatting,
        .initPlatform = boot_steps::initPlatform,
        .initDependencies = boot_steps::initDependencies,
        .triggerUpdateCheck = [](UpdateChecker& checker) {
            boot_steps::triggerUpdateCheck(checker, LaunchUpdateHelper::defaultFeedUrl());
        },
        .composeDependencies = boot_steps::composeDependencies,
    };
}

namespace boot_steps {

void installErrorPlumbing() { ::installErrorPlumbing(LoggerLogging::root()); }

void installBlocRuntime() { BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root())); }

void initDateFormatting() {
    // The formatted texts are discarded, so the date itself has no effect.
    const QDate sample(2026, 1, 1);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Arabic)}) {
        (void)locale.toString(sample, QLocale::LongFormat);
        (void)locale.dayName(1);
    }
}

void initPlatform(UiBinding& binding) { WindowManagerHandler::initialize(binding); }

QCoro::Task<> initDependencies() {
    // The time sync starts after the container is ready; if init() throws, it does not start.
    co_await injection_container::init();
    injection_container::startTrustedTimeSync();
}

void triggerUpdateCheck(UpdateChecker& checker, QUrl feedUrl) {
    // The helper is a parameter, so the coroutine frame owns it after this function has returned
    // without waiting.
    detached([](LaunchUpdateHelper helper) -> QCoro::Task<> { co_await helper.init(); }(
        LaunchUpdateHelper(checker, std::move(feedUrl))));
}

QCoro::Task<CompositionResult> composeDependencies(ErrorTrackingManager* errorTracking) {
    // In a coroutine the exception is kept in the task and rethrown where that is awaited.
    if (!errorTracking) throw std::logic_error("The error-tracking manager of the boot is missing");
    CompositionRoot root{Config{}};
    // The root lives in this frame, so its work must be awaited here.
    co_return co_await root.compose();
}

}  // namespace boot_steps
