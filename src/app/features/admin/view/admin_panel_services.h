#pragma once

#include <functional>
#include <memory>

#include "features/location/api/location_binding_flow.h"

class AdminSessionBloc;
class SetupStepViews;

// What the admin registration hands the panel and its sections: readers of the root's admin
// session and location binding state holders, each made at its first read and kept by the root,
// the setup's step screens the rebind runs, and the end of the root's sign-in without a sign-out
// request.
struct AdminPanelServices {
    std::function<std::shared_ptr<AdminSessionBloc>()> admin;
    std::function<std::shared_ptr<LocationBindingFlow>()> binding;
    std::shared_ptr<const SetupStepViews> steps;
    std::function<void()> signOutLocally;
};
