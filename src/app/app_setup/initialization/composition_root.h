#pragma once

#include <QCoroTask>

#include "app_setup/initialization/composition_result.h"
#include "app_setup/initialization/config.h"

// Gathers what the application root needs: the settings state holder built from the
// stored preferences, and the session state holder of the service registry.
class CompositionRoot {
public:
    explicit CompositionRoot(Config config = {}) : config_(config) {}

    QCoro::Task<CompositionResult> compose();

    const Config& config() const { return config_; }

private:
    QCoro::Task<Dependencies> initDependencies();

    Config config_;
};
