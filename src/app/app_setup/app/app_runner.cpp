/*
 * Drives the start-up from a held-back window to either the application root or a failure screen.
 * run() awaits boot() and, if that succeeds, launch(); both record their progress in stage_, which
 * currentFailure() puts in the trace. boot() must come first because it creates the binding that
 * runApp() shows widgets through and the error tracking that launch() passes to the composition.
 * runVantoApplication() ties the runner to the shutdown and the event loop.
 */
#include "app_setup/app/app_runner.h"

#include <QApplication>
#include <exception>

#include "app_setup/app/app.h"
#include "app_setup/app/app_shutdown.h"
#include "app_setup/app/initialization_failed_app.h"
#include "core/helpers/detached.h"
#include "core/helpers/type_name.h"
#include "core/services/logging/logger_logging.h"

namespace {

// The text and trace of the exception being handled.
struct FailureText {
    QString error;
    QString stackTrace;
    QString errorType;
};

// Must be called from inside a catch handler: it rethrows the current exception to learn its type,
// and a bare throw with nothing being handled ends the program. The stage stands in for a call
// stack, so a missing window gives "The program gave no main window" followed by "at binding".
FailureText currentFailure(const QString& stage) {
    FailureText failure;
    try {
        throw;
    } catch (const std::exception& e) {
        failure.error = QString::fromUtf8(e.what());
        failure.errorType = typeNameOf(typeid(e));
    } catch (...) {
        failure.error = QStringLiteral("unknown error");
        failure.errorType = QStringLiteral("unknown");
    }
    failure.stackTrace = QStringLiteral("%1: %2\n    at %3").arg(failure.errorType, failure.error, stage);
    return failure;
}

}  // namespace

AppRunner::AppRunner(QStringList arguments, BootReport& report, PlatformServices services, BootSteps steps)
    : arguments_(std::move(arguments)), report_(report), services_(services), steps_(std::move(steps)) {}

AppRunner::~AppRunner() = default;

QCoro::Task<> AppRunner::run() {
    report_.start();
    // The failure leaves the handler as plain text, so the screen is built after the exception has
    // been dealt with.
    std::optional<FailureText> failure;
    try {
        co_await boot();
    } catch (...) {
        failure = currentFailure(stage_);
    }
    if (failure) {
        LoggerLogging::root().error(QStringLiteral("Boot failed"), failure->error, failure->stackTrace,
                                    failure->errorType);
        // The binding is still null when the boot failed for want of a window.
        if (binding_) binding_->allowFirstFrame();
        runApp(new InitializationFailedApp(failure->error, failure->stackTrace));
        co_return;
    }
    co_await launch();
}

// Each stage_ is set before its step, so a throw is reported under the step that raised it. The
// binding is made first because the platform phase needs it.
QCoro::Task<> AppRunner::boot() {
    stage_ = QStringLiteral("binding");
    if (!services_.window) throw std::logic_error("The program gave no main window");
    binding_ = std::make_unique<UiBinding>(*services_.window);
    binding_->deferFirstFrame();

    stage_ = QStringLiteral("installErrorPlumbing");
    steps_.installErrorPlumbing();

    stage_ = QStringLiteral("phase \"errors\"");
    errorTracking_ = co_await report_.phase(QStringLiteral("errors"), [this] { return steps_.enableErrorTracking(); });

    stage_ = QStringLiteral("installBlocRuntime");
    steps_.installBlocRuntime();

    stage_ = QStringLiteral("phase \"date-formatting\"");
    co_await report_.phase(QStringLiteral("date-formatting"), [this] { steps_.initDateFormatting(); });

    stage_ = QStringLiteral("phase \"platform\"");
    co_await report_.phase(QStringLiteral("platform"), [this] { steps_.initPlatform(*binding_); });

    stage_ = QStringLiteral("phase \"deps\"");
    co_await report_.phase(QStringLiteral("deps"), [this] { return steps_.initDependencies(); });
}

// Also serves as the failure screen's retry: it runs the update check and the composition again
// but keeps what boot() made. A failure here is shown, not thrown, unless showing it fails too.
QCoro::Task<> AppRunner::launch() {
    std::optional<FailureText> failure;
    try {
        stage_ = QStringLiteral("phase \"update-check\"");
        co_await report_.phase(QStringLiteral("update-check"), [this] {
            if (!services_.updater) throw std::logic_error("The program gave no update checker");
            steps_.triggerUpdateCheck(*services_.updater);
        });

        stage_ = QStringLiteral("phase \"compose\"");
        CompositionResult composition = co_await report_.phase(
            QStringLiteral("compose"), [this] { return steps_.composeDependencies(errorTracking_.get()); });

        stage_ = QStringLiteral("boot report");
        // Logged once the compose phase has ended, so that its timing is in the report.
        report_.log(LoggerLogging::root());

        stage_ = QStringLiteral("application root");
        // checkForUpdates is copied, not moved, so that a later retry still has it.
        runApp(new App(std::move(composition), services_.checkForUpdates));
    } catch (...) {
        failure = currentFailure(stage_);
    }

    if (failure) {
        LoggerLogging::root().error(QStringLiteral("Launch failed"), failure->error, failure->stackTrace,
                                    failure->errorType);
        try {
            runApp(new InitializationFailedApp(failure->error, failure->stackTrace, [this] { return launch(); }));
        } catch (...) {
            // The failure screen itself could not be shown: the window is released before the
            // error goes on to whoever awaits the launch.
            if (binding_) binding_->allowFirstFrame();
            throw;
        }
    }
    if (binding_) binding_->allowFirstFrame();
}

// Takes ownership of the widget even on failure: without a binding it is deleted before the throw,
// so callers can pass a fresh new.
void AppRunner::runApp(QWidget* app) {
    if (!binding_) {
        delete app;
        throw std::logic_error("The application cannot be shown without the toolkit binding");
    }
    binding_->runApp(app);
}

int runVantoApplication(QStringList arguments, PlatformServices services, BootSteps steps) {
    BootReport report;
    // These two are copied out before steps is moved into the runner; the shutdown needs them at
    // the end of the run.
    std::function<void()> releaseServices = steps.releaseServices;
    std::function<std::shared_ptr<AppDatabase>()> database = steps.database;
    AppRunner runner(std::move(arguments), report, services, std::move(steps));
    std::unique_ptr<AppShutdown> shutdown;
    if (services.window) shutdown = std::make_unique<AppShutdown>(*services.window, std::move(releaseServices), std::move(database),
                                                                   services.clock);
    // The start-up is not awaited here: whatever it leaves suspended resumes in the event loop
    // below. The runner lives in this frame until exec() returns, so the coroutine's this stays
    // valid meanwhile.
    LoggerLogging::runLogging([&runner] { detached(runner.run()); });
    return QApplication::exec();
}
