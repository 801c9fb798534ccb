/*
 * Names the kinds of bearer token and gives each a printable text; a value outside the enum gives
 * an empty string.
 */
#pragma once

#include <QString>

// Which bearer token a request carried.
enum class TokenSource { none, user, location, pat };

inline QString describe(TokenSource source) {
    switch (source) {
        case TokenSource::none: return QStringLiteral("TokenSource.none");
        case TokenSource::user: return QStringLiteral("TokenSource.user");
        case TokenSource::location: return QStringLiteral("TokenSource.location");
        case TokenSource::pat: return QStringLiteral("TokenSource.pat");
    }
    return {};
}
