#pragma once

// What closes the current screen: the application's router provides one on the window root
// (Scope::provide<KitNavigator>), and the kit's helpers pop through it.
class KitNavigator {
public:
    virtual ~KitNavigator() = default;
    virtual void pop() = 0;
};
