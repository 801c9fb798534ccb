// Must not build: location uses authenticate, so authenticate cannot see location's api/ folder.
#include "features/location/api/location_binding_state.h"
