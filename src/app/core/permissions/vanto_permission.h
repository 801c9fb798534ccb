/*
 * Gives every permission two texts: the wording that is matched against a tenant's permissions,
 * and the member name for display. Both functions are switches without state, so a new member
 * needs a case in each of them.
 */
#pragma once

#include <QString>

// The server's permissions; each member carries the text the server lists in a tenant's permissions.
enum class VantoPermission {
    // The numeric values just follow the declaration order, and neither function here depends on
    // them; the link to the server is the text alone.
    changeDeviceLocation,
    viewLocationStock,
    addLocationStock,
    createMovingStockOrder,
    manageMyTeamTasks,
    manageAllTasks,
    viewTasks,
    deliverOrders,
};

namespace vanto_permission {

// The permission text, compared exactly with a tenant's permissions.
inline QString text(VantoPermission permission) {
    // Case and spacing are part of the match: viewTasks gives "view tasks", which would not equal
    // "View tasks".
    switch (permission) {
        case VantoPermission::changeDeviceLocation: return QStringLiteral("change device location");
        case VantoPermission::viewLocationStock: return QStringLiteral("view location stock");
        case VantoPermission::addLocationStock: return QStringLiteral("add location stock");
        case VantoPermission::createMovingStockOrder: return QStringLiteral("create moving stock order");
        case VantoPermission::manageMyTeamTasks: return QStringLiteral("manage my team tasks");
        case VantoPermission::manageAllTasks: return QStringLiteral("manage all tasks");
        case VantoPermission::viewTasks: return QStringLiteral("view tasks");
        case VantoPermission::deliverOrders: return QStringLiteral("deliver orders");
    }
    // Reached only for a number cast to the enum that no member has; the result is then an empty
    // string.
    return {};
}

// "VantoPermission." followed by the member name.
inline QString describe(VantoPermission permission) {
    // C++ offers no member names at run time here, so each one is spelled out and must be changed
    // together with its member.
    switch (permission) {
        case VantoPermission::changeDeviceLocation: return QStringLiteral("VantoPermission.changeDeviceLocation");
        case VantoPermission::viewLocationStock: return QStringLiteral("VantoPermission.viewLocationStock");
        case VantoPermission::addLocationStock: return QStringLiteral("VantoPermission.addLocationStock");
        case VantoPermission::createMovingStockOrder: return QStringLiteral("VantoPermission.createMovingStockOrder");
        case VantoPermission::manageMyTeamTasks: return QStringLiteral("VantoPermission.manageMyTeamTasks");
        case VantoPermission::manageAllTasks: return QStringLiteral("VantoPermission.manageAllTasks");
        case VantoPermission::viewTasks: return QStringLiteral("VantoPermission.viewTasks");
        case VantoPermission::deliverOrders: return QStringLiteral("VantoPermission.deliverOrders");
    }
    return {};
}

}  // namespace vanto_permission
