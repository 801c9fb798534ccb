/*
 * Reduces a run of session states to changes of the bound location. start() connects first and
 * then passes the current state through the same onState() that later signals use; states other
 * than idle leave the stored location as it is.
 */
#include "core/sync/pos_sync_session_gate.h"

PosSyncSessionGate::PosSyncSessionGate(std::shared_ptr<AppSessionBloc> session, std::function<void(int)> onBound)
    : session_(std::move(session)),
      source_(session_.get()),
      read_([bloc = session_.get()] { return bloc->state(); }),
      onBound_(std::move(onBound)) {}

PosSyncSessionGate::PosSyncSessionGate(BlocBase& source, std::function<AppSessionState()> read)
    : source_(&source), read_(std::move(read)) {}

// The connected lambda holds this while its context object is source_, so the gate must cut the
// connection itself.
PosSyncSessionGate::~PosSyncSessionGate() { QObject::disconnect(subscription_); }

void PosSyncSessionGate::start() {
    if (subscription_) return;
    subscription_ = QObject::connect(source_, &BlocBase::stateChanged, source_, [this] { onState(read_()); });
    const AppSessionState current = read_();
    if (current.status == AppSessionStatus::idle) onState(current);
}

void PosSyncSessionGate::onState(const AppSessionState& state) {
    if (state.status != AppSessionStatus::idle) return;
    std::optional<int> id;
    if (state.snapshot && state.snapshot->location) id = state.snapshot->location->id;
    // Without seenIdle_, a first idle state with no location would equal the empty locationId_ and
    // go uncounted. Idle locations 5, 5, 7 give two changes.
    if (seenIdle_ && id == locationId_) return;
    seenIdle_ = true;
    locationId_ = id;
    ++changes_;
    if (id && onBound_) onBound_(*id);
}
