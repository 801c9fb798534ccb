#pragma once

#include <QByteArray>
#include <QString>

// Build-time values of the deployment. Each getter decodes its value once, at first use, but a
// secret's (qrKey, sentryDSN): its UTF-8 bytes are unmasked on every call into a new buffer that
// the caller overwrites once used (wipeSecret), so no plain copy outlives its use. Never log or
// show a secret.
struct Env {
#define VANTO_ENV(name) static const QString& name();
#define VANTO_SECRET(name) static QByteArray name();
#define VANTO_ROUTE(name)
#include "core/env/env_keys.def"
#undef VANTO_ENV
#undef VANTO_SECRET
#undef VANTO_ROUTE
};

// REST paths on the tenant's server, relative to its base URL.
struct ApiRoutes {
#define VANTO_ENV(name)
#define VANTO_SECRET(name)
#define VANTO_ROUTE(name) static const QString& name();
#include "core/env/env_keys.def"
#undef VANTO_ENV
#undef VANTO_SECRET
#undef VANTO_ROUTE
};
