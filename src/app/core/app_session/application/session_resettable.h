#pragma once

// Feature state that belongs to one session: told when a session starts or changes (true: load
// again) and when it ends (false: clear). Registers with AppSessionBloc and unregisters before
// it is destroyed.
class SessionResettable {
public:
    virtual ~SessionResettable() = default;
    virtual void onSessionReset(bool hasActiveSession) = 0;
};
