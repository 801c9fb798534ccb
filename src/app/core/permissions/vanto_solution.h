#pragma once

#include <QString>

// The tenant solutions (product modules); each member's value is the server's solution id.
enum class VantoSolution {
    orders = 1,
    inventorySync = 8,
    realTimeInventoryTracking = 36,
    pos = 65,
    tasks = 208,
};

namespace vanto_solution {

inline int id(VantoSolution solution) { return static_cast<int>(solution); }

// "VantoSolution." followed by the member name.
inline QString describe(VantoSolution solution) {
    switch (solution) {
        case VantoSolution::orders: return QStringLiteral("VantoSolution.orders");
        case VantoSolution::inventorySync: return QStringLiteral("VantoSolution.inventorySync");
        case VantoSolution::realTimeInventoryTracking: return QStringLiteral("VantoSolution.realTimeInventoryTracking");
        case VantoSolution::pos: return QStringLiteral("VantoSolution.pos");
        case VantoSolution::tasks: return QStringLiteral("VantoSolution.tasks");
    }
    return {};
}

}  // namespace vanto_solution
