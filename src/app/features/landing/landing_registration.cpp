#include "features/landing/landing_registration.h"

#include "features/landing/view/landing_bloc.h"
#include "core/helpers/service_locator.h"

void registerLanding(ServiceLocator& l) {
    l.registerLazySingleton<LandingBloc>([] { return std::make_shared<LandingBloc>(); });
}
