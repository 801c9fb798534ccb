/*
 * A value type for the version report's progress. The static functions build one state per step,
 * only error() taking a Failure, and equality compares both the kind and the failure.
 */
#pragma once

#include <QString>
#include <optional>

#include "core/helpers/failure.h"

// The version report's progress; `failure` is set for `error` only.
struct LandingState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    std::optional<Failure> failure;

    static LandingState initial() { return {}; }
    static LandingState loading() { return {Kind::loading, std::nullopt}; }
    static LandingState loaded() { return {Kind::loaded, std::nullopt}; }
    static LandingState error(Failure failure) { return {Kind::error, std::move(failure)}; }

    bool operator==(const LandingState&) const = default;
    QString describe() const {
        switch (kind) {
            case Kind::initial: return QStringLiteral("LandingState.initial()");
            case Kind::loading: return QStringLiteral("LandingState.loading()");
            case Kind::loaded: return QStringLiteral("LandingState.loaded()");
            case Kind::error: break;
        }
        // Only the error kind leaves the switch; without a failure the text becomes
        // "LandingState.error(failure: )" instead of reading an empty optional.
        return QStringLiteral("LandingState.error(failure: ") + (failure ? failure->describe() : QString()) +
               QStringLiteral(")");
    }
};
