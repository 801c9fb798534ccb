#pragma once

#include <QString>
#include <functional>

// One entry of the compact sidebar drawer.
struct CompactSidebarDrawerAction {
    QString title;
    QString subtitle;  // none when empty
    QString icon;
    std::function<void()> onTap;
    bool isDestructive = false;
};
