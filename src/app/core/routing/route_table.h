#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/state/root_holders.h"

// The routes' pages as the features register them: each feature's registration adds one
// function that, when a root makes its router, checks and gathers what its screens need and
// gives each of its routes its page builder.
class RouteTable {
public:
    using Registration = std::function<void(const RouteContext&)>;

    void add(Registration registration) { registrations_.push_back(std::move(registration)); }
    // Runs every registration, in the order added; a missing registry row fails here, naming its type.
    void install(const RouteContext& context) const {
        for (const Registration& registration : registrations_) registration(context);
    }

    // The registry's table, made at its first use.
    static RouteTable& of(ServiceLocator& locator) {
        return *locator.getOrRegister<RouteTable>([] { return std::make_shared<RouteTable>(); });
    }

private:
    std::vector<Registration> registrations_;
};

// What a registration hands a page builder in place of a lookup at navigation: a maker of T,
// checked now (a registry without a row for T fails here, naming it); each call is a lookup of T.
template <class T>
std::function<std::shared_ptr<T>()> makerOf(ServiceLocator& locator) {
    locator.require<T>();
    return [&locator] { return locator.get<T>(); };
}
