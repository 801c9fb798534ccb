#pragma once

#include <QString>

#include "core/env/env.h"
#include "core/helpers/secret_mask.h"

// The build environments; only `dev` is used.
enum class Environment { dev };

inline QString environmentName(Environment environment) {
    switch (environment) {
        case Environment::dev: return QStringLiteral("staging");
    }
    return {};
}

// The composition's constant configuration.
struct Config {
    Environment environment = Environment::dev;

    // True when an error-tracking DSN is configured.
    bool enableSentry() const {
        QByteArray dsn = Env::sentryDSN();
        const bool configured = !dsn.isEmpty();
        wipeSecret(dsn);
        return configured;
    }
};
