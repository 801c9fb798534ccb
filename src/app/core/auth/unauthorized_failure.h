#pragma once

#include <QMetaType>
#include <QString>

#include "core/networking/token_source.h"

// A request the server answered 401, and which token it carried.
struct UnauthorizedFailure {
    QString endpoint;  // the full URI of the failed request
    TokenSource usedToken = TokenSource::none;

    QString describe() const {
        return QStringLiteral("UnauthorizedFailure(endpoint: %1, usedToken: %2)").arg(endpoint, ::describe(usedToken));
    }
    bool operator==(const UnauthorizedFailure&) const = default;
};
Q_DECLARE_METATYPE(UnauthorizedFailure)
