#pragma once

#include <QCoroTask>
#include <memory>

#include "app_setup/initialization/composition_result.h"
#include "app_setup/initialization/config.h"
#include "core/helpers/service_locator.h"

class PreferencesStore;

// Gathers what the application root needs: the settings state holder built from the
// stored preferences, and the session state holder and image caches of the service registry.
class CompositionRoot {
public:
    explicit CompositionRoot(Config config = {}, ServiceLocator& services = sl)
        : config_(config), services_(services) {}

    QCoro::Task<CompositionResult> compose();

    // The settings state holder over its locale and theme repositories on the store, holding
    // the stored locale and theme.
    static QCoro::Task<std::unique_ptr<SettingsBloc>> initSettingsBloc(std::shared_ptr<PreferencesStore> store);

    const Config& config() const { return config_; }

private:
    QCoro::Task<Dependencies> initDependencies();

    Config config_;
    ServiceLocator& services_;
};
