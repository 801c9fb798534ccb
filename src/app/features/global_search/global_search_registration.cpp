/*
 * Registers the search bloc and its verifiers as lazy singletons, each built from what the locator
 * holds when it is first requested.
 */
#include "features/global_search/global_search_registration.h"

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"

namespace {
// Checks registration first, so an absent source yields null. The locator is captured by reference
// and must outlive the returned function.
template <class T>
std::function<std::shared_ptr<T>()> lookup(ServiceLocator& l) {
    return [&l]() -> std::shared_ptr<T> { return l.isRegistered<T>() ? l.get<T>() : nullptr; };
}
}  // namespace

void registerGlobalSearch(ServiceLocator& l) {
    // Clock has to be registered before the bloc is first requested.
    l.registerLazySingleton<GlobalSearchBloc>([&l] { return std::make_shared<GlobalSearchBloc>(*l.get<Clock>()); });
    // The verifiers look their sources up at every call; the composition root registers them.
    l.registerLazySingleton<SearchVerifiers>([&l] {
        return std::make_shared<SearchVerifiers>(SearchSources{lookup<OrderSearchSource>(l), lookup<CustomerSearchSource>(l),
                                                               lookup<InventorySearchSource>(l)});
    });
}
