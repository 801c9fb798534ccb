#include "features/location/location_registration.h"

#include "features/location/view/location_binding_bloc.h"
#include "injection_container/service_locator.h"

void registerLocation(ServiceLocator& l) {
    l.registerFactory<LocationBindingBloc>([] { return std::make_shared<LocationBindingBloc>(); });
}
