/*
 * Composes the application's dependencies as a chain of coroutines and times the work. compose()
 * awaits initDependencies(), which first waits for the stored settings and then takes the session
 * holder and image caches from the registry. The root's own services are not gathered here: the
 * result carries a function that does so when called.
 */
#include "app_setup/initialization/composition_root.h"

#include <QElapsedTimer>

#include "app_setup/app/root_services.h"
#include "app_setup/settings/locale_data_source_local.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/theme_data_source_local.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/cache/preferences_store.h"
#include "core/services/logging/logger_logging.h"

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
    // The time includes any waiting in the co_await below. After that wait only locals and the
    // root logger are used, so this object may be gone by then.
    QElapsedTimer stopwatch;
    stopwatch.start();
    auto& logger = LoggerLogging::root();
    logger.info(QStringLiteral("Initializing dependencies..."));
    Dependencies dependencies = co_await initDependencies();
    logger.info(QStringLiteral("Dependencies initialized"));
    co_return CompositionResult{std::move(dependencies), stopwatch.elapsed()};
}

QCoro::Task<std::unique_ptr<SettingsBloc>> CompositionRoot::initSettingsBloc(std::shared_ptr<PreferencesStore> store) {
    // Both repositories read from the same store, and the holder later receives the very
    // repositories its initial state was loaded through.
    auto localeRepository = std::make_shared<LocaleRepositoryImpl>(std::make_shared<LocaleDataSourceLocal>(store));
    auto themeRepository = std::make_shared<ThemeRepositoryImpl>(std::make_shared<ThemeDataSourceLocal>(store));
    // Loading comes before construction, so the holder starts with the stored locale and theme.
    SettingsState initial = co_await SettingsBloc::loadInitialState(localeRepository, themeRepository);
    co_return std::make_unique<SettingsBloc>(std::move(initial), std::move(localeRepository),
                                             std::move(themeRepository));
}

// The run has one error-tracking manager, the one the boot's "errors" phase made; a second
// one here would capture every record twice.
QCoro::Task<Dependencies> CompositionRoot::initDependencies() {
    ServiceLocator& services = services_;  // this root may be gone once the settings are read
    std::shared_ptr<SettingsBloc> settingsBloc = co_await initSettingsBloc(services.get<PreferencesStore>());
    // The lambda's reference binds to the registry itself, not to this coroutine's frame, so it
    // stays usable after the coroutine ends, as long as the registry lives. Each call gathers a
    // new RootServices with its own holders.
    co_return Dependencies{std::move(settingsBloc), services.get<AppSessionBloc>(),
                           services.get<TenantLogoCacheManager>(), services.get<ItemImageCacheManager>(),
                           [&services] { return RootServices::fromRegistry(services); }};
}
