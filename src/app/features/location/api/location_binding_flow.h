#pragma once

#include <functional>
#include <memory>

#include "core/state/bloc.h"
#include "features/location/api/location_binding_event.h"
#include "features/location/api/location_binding_state.h"

class RootHolders;

// The run's location binding as another feature's screens drive it: its state, its events and
// the announcement of each change.
using LocationBindingFlow = Bloc<LocationBindingEvent, LocationBindingState>;

// Reads the root's binding state holder, the one the device setup runs (made at its first read and
// kept by the root).
struct LocationBindingReader {
    std::function<std::shared_ptr<LocationBindingFlow>(RootHolders& holders)> read;
};
