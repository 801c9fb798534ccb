#pragma once

#include <memory>

#include "core/state/root_holders.h"

class QWidget;

// The root's app-wide state holder of type T where the widget stands, or none (outside a root,
// or not registered in this build).
template <class T>
std::shared_ptr<T> rootHolderOf(const QWidget* widget) {
    return RootHolders::readIfRegistered<T>(widget);
}
