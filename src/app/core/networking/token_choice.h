#pragma once

#include <QString>
#include <optional>

#include "core/app_session/domain/device_mode.h"
#include "core/networking/http_types.h"
#include "core/networking/token_source.h"

// The tokens and device mode the interceptor reads when a request starts.
struct TokenState {
    std::optional<QString> userToken;
    std::optional<QString> locationToken;
    DeviceMode deviceMode = DeviceMode::unClaimed;
};

struct TokenChoice {
    std::optional<QString> token;  // none: no Authorization header is set
    TokenSource source = TokenSource::none;
};

// Which bearer token a request carries; the first matching rule wins.
TokenChoice chooseToken(const RequestExtra& extra, const TokenState& state);
