#pragma once

#include <QWidget>
#include <vector>

namespace test_support {
// The kit's widgets have no meta-object of their own: find them by their C++ type.
template <class T>
std::vector<T*> childrenOf(const QWidget* parent) {
    std::vector<T*> found;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) found.push_back(t);
    return found;
}
}  // namespace test_support
