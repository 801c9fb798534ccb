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

// The first of them, or nullptr.
template <class T>
T* firstChildOf(const QWidget* parent) {
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}
}  // namespace test_support
