#pragma once

#include <functional>
#include <memory>

class AdminSessionBloc;
class AuthBloc;
class LocationBindingBloc;

// What the admin registration hands the panel and its sections: readers of the root's admin
// session, location binding and sign-in state holders, each made at its first read and kept by
// the root.
struct AdminPanelServices {
    std::function<std::shared_ptr<AdminSessionBloc>()> admin;
    std::function<std::shared_ptr<LocationBindingBloc>()> binding;
    std::function<std::shared_ptr<AuthBloc>()> auth;
};
