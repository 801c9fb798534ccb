/*
 * Supplies the concrete start-up and shutdown steps, bound to one service registry. Error tracking
 * registers the clock and the reporting client early; the dependency step then fills the rest of
 * the registry, and composition builds the root from it. Background work, such as the update
 * check, is detached so that start-up doesn't wait for it. On release the sync engine stops before
 * the registry is reset.
 */
#include "injection_container/boot_steps.h"

#include <QDate>
#include <QLocale>
#include <stdexcept>

#include "app_setup/app/window_manager_handler.h"
#include "app_setup/initialization/composition_root.h"
#include "core/components/database/app_database.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/secret_mask.h"
#include "core/services/error_tracking/error_tracking_setup.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/error_plumbing.h"
#include "core/services/logging/logger_logging.h"
#include "core/state/bloc_observer.h"
#include "core/sync/engine/sync_engine.h"
#include "injection_container/injection_container.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

// The lambdas capture the registry by reference, so it must outlive the returned steps. Steps that
// need no registry are plain function pointers.
BootSteps boot_steps::standard(ServiceLocator& services) {
    return BootSteps{
        .installErrorPlumbing = boot_steps::installErrorPlumbing,
        .enableErrorTracking = [&services] { return boot_steps::enableErrorTracking(services); },
        .installBlocRuntime = boot_steps::installBlocRuntime,
        .initDateFormatting = boot_steps::initDateFormatting,
        .initPlatform = boot_steps::initPlatform,
        .initDependencies = [&services] { return boot_steps::initDependencies(services); },
        .triggerUpdateCheck = [&services](UpdateChecker& checker) {
            // Feed address and reporter are worked out when the step runs, so a client registered
            // after this table was built is still found.
            boot_steps::triggerUpdateCheck(checker, LaunchUpdateHelper::defaultFeedUrl(),
                                           boot_steps::updateFailureReporter(services));
        },
        .composeDependencies = [&services](ErrorTrackingManager* errorTracking) {
            return boot_steps::composeDependencies(errorTracking, services);
        },
        .releaseServices = [&services] { boot_steps::releaseServices(services); services.reset(); },
        .database = [&services] {
            // A plain lookup would create the database if nothing had used it yet; the check
            // yields a null pointer instead.
            return services.isBuilt<AppDatabase>() ? services.get<AppDatabase>() : std::shared_ptr<AppDatabase>();
        },
    };
}

namespace boot_steps {

// The leading :: reaches the global function; without it the name would find this one, which takes
// no argument.
void installErrorPlumbing() { ::installErrorPlumbing(LoggerLogging::root()); }

// The sync engine's timers end with the run, even while a task left over from it still holds the
// engine: a drain after the database has gone would touch a closed database.
void releaseServices(ServiceLocator& services) {
    // Checked first so that shutdown doesn't build an engine just to stop it.
    if (services.isBuilt<SyncEngine>()) services.get<SyncEngine>()->stop();
}

std::unique_ptr<ErrorTrackingManager> enableErrorTracking(ServiceLocator& services) {
    // The clock comes first because the reporting client's factory looks it up when the client is
    // built below.
    injection_container::registerClock(services);
    provideApplicationClock(services.get<Clock>());
    injection_container::registerErrorTracking(services);
    QByteArray bytes = Env::sentryDSN();
    QString dsn = QString::fromUtf8(bytes);
    // The string holds its own copy of the text, so both buffers need wiping, each once it is no
    // longer needed.
    wipeSecret(bytes);
    auto manager = ::enableErrorTracking(LoggerLogging::root(), dsn, *services.get<Clock>(), *services.get<SentryClient>());
    wipeSecret(dsn);  // the client keeps only the parsed form
    return manager;
}

void installBlocRuntime() { BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root())); }

void initDateFormatting() {
    const QDate sample(2026, 1, 1);
    // The results are thrown away; the calls only make Qt format a long date and a day name once
    // per language.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Arabic)}) {
        (void)locale.toString(sample, QLocale::LongFormat);
        (void)locale.dayName(1);
    }
}

void initPlatform(UiBinding& binding) { WindowManagerHandler::initialize(binding); }

QCoro::Task<> initDependencies(ServiceLocator& services) {
    // The time service is registered during init, so its sync can start only after this await. The
    // registry is held by reference and must outlive the task.
    co_await injection_container::init(services);
    injection_container::startTrustedTimeSync(services);
}

UpdateFailureReporter updateFailureReporter(ServiceLocator& services) {
    // Tests for registration, not for a built client: the lookup below creates the client if
    // needed.
    if (!services.isRegistered<SentryClient>()) return {};
    return LaunchUpdateHelper::sentryReporter(*services.get<SentryClient>());
}

void triggerUpdateCheck(UpdateChecker& checker, QUrl feedUrl, UpdateFailureReporter reporter) {
    // The helper is a parameter, not a capture: parameters move into the coroutine's frame and
    // last until it ends, while captures would die with the temporary lambda.
    detached([](LaunchUpdateHelper helper) -> QCoro::Task<> { co_await helper.init(); }(
        LaunchUpdateHelper(checker, std::move(feedUrl), std::move(reporter))));
}

QCoro::Task<CompositionResult> composeDependencies(ErrorTrackingManager* errorTracking, ServiceLocator& services) {
    // The manager is only checked for presence, not passed on. Inside a coroutine the exception
    // reaches the caller when it awaits the task.
    if (!errorTracking) throw std::logic_error("The error-tracking manager of the boot is missing");
    CompositionRoot root{Config{}, services};
    co_return co_await root.compose();
}

}  // namespace boot_steps
