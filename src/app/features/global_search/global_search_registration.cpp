#include "features/global_search/global_search_registration.h"

#include "features/global_search/view/global_search_bloc.h"
#include "core/helpers/service_locator.h"

void registerGlobalSearch(ServiceLocator& l) {
    l.registerLazySingleton<GlobalSearchBloc>([] { return std::make_shared<GlobalSearchBloc>(); });
}
