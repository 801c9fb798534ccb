#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/app_session/application/app_session_bloc.h"

// Follows the session state holder and remembers the bound store location of its idle states: the
// first one seen, then every change; `onBound` is called for each of them that names a location (the
// sync engine resumes its work there).
class PosSyncSessionGate {
public:
    explicit PosSyncSessionGate(std::shared_ptr<AppSessionBloc> session, std::function<void(int)> onBound = {});
    // Any state source: the object whose stateChanged announces a new state, and its reader.
    PosSyncSessionGate(BlocBase& source, std::function<AppSessionState()> read);
    ~PosSyncSessionGate();
    PosSyncSessionGate(const PosSyncSessionGate&) = delete;
    PosSyncSessionGate& operator=(const PosSyncSessionGate&) = delete;

    void start();
    bool isStarted() const { return static_cast<bool>(subscription_); }
    bool hasSeenIdle() const { return seenIdle_; }
    std::optional<int> locationId() const { return locationId_; }
    // How often the stored location was set (the first idle state and each change).
    int locationChanges() const { return changes_; }

private:
    void onState(const AppSessionState& state);

    std::shared_ptr<AppSessionBloc> session_;
    BlocBase* source_;
    std::function<AppSessionState()> read_;
    QMetaObject::Connection subscription_;
    bool seenIdle_ = false;
    std::optional<int> locationId_;
    int changes_ = 0;
    std::function<void(int)> onBound_;
};
