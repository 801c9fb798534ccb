/*
 * Picks a request's token from its flags, then from the device mode.
 */
#include "core/networking/token_choice.h"

TokenChoice chooseToken(const RequestExtra& extra, const TokenState& state) {
    if (extra.usePAT && extra.accessToken) return {extra.accessToken, TokenSource::pat};
    // An explicit request never falls back: if that token is missing, the choice has a source but
    // no token.
    if (extra.useLocationToken) return {state.locationToken, TokenSource::location};
    if (extra.useUserToken) return {state.userToken, TokenSource::user};
    if (state.deviceMode == DeviceMode::store) {
        if (state.locationToken) return {state.locationToken, TokenSource::location};
        if (state.userToken) return {state.userToken, TokenSource::user};
        return {};
    }
    if (state.userToken) return {state.userToken, TokenSource::user};
    return {};
}
