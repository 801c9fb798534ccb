#include "app_setup/initialization/composition_root.h"

#include <QElapsedTimer>

#include "app_setup/settings/settings_bloc.h"
#include "core/app_session/app_session_bloc.h"
#include "core/cache/preferences_store.h"
#include "core/services/logging/logger_logging.h"
#include "injection_container/service_locator.h"

QString Dependencies::describe() const {
    return QStringLiteral("Dependencies(settingsBloc: %1, appSessionBloc: %2)")
        .arg(settingsBloc ? ::describe(settingsBloc->state()) : QStringLiteral("none"),
             appSessionBloc ? appSessionBloc->state().describe() : QStringLiteral("none"));
}

QString CompositionResult::describe() const {
    return QStringLiteral("CompositionResult(dependencies: ") + dependencies.describe() +
           QStringLiteral(", msSpent: ") + QString::number(msSpent) + QLatin1Char(')');
}

QCoro::Task<CompositionResult> CompositionRoot::compose() {
    QElapsedTimer stopwatch;
    stopwatch.start();
    auto& logger = LoggerLogging::root();
    logger.info(QStringLiteral("Initializing dependencies..."));
    Dependencies dependencies = co_await initDependencies();
    logger.info(QStringLiteral("Dependencies initialized"));
    co_return CompositionResult{std::move(dependencies), stopwatch.elapsed()};
}

// The run has one error-tracking manager, the one the boot's "errors" phase made; a second
// one here would capture every record twice.
QCoro::Task<Dependencies> CompositionRoot::initDependencies() {
    auto store = sl.get<PreferencesStore>();
    std::shared_ptr<SettingsBloc> settingsBloc = co_await SettingsBloc::load(std::move(store));
    co_return Dependencies{std::move(settingsBloc), sl.get<AppSessionBloc>()};
}
