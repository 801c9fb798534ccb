#pragma once

#include <functional>

class RootHolders;

// Ends the sign-in of a root without a sign-out request, after a flow that leaves the server's
// session invalid (a rebind that asks for a new sign-in); the router then shows the sign-in.
struct LocalSignOut {
    std::function<void(RootHolders& holders)> run;
};
