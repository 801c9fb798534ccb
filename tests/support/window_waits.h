#pragma once

#include <QWidget>
#include <QWindow>
#include <chrono>
#include <source_location>

#include "support/await.h"

// Waits on a widget's window as the platform reports it, through the condition wait.
namespace test_support {

inline QWindow* windowOf(const QWidget& widget) { return widget.window()->windowHandle(); }

// The window is shown on the screen (its QWindow is exposed).
inline bool waitUntilExposed(const QWidget& widget, std::chrono::milliseconds timeout = std::chrono::seconds(5),
                             std::source_location where = std::source_location::current()) {
    return waitUntil([&widget] { QWindow* w = windowOf(widget); return w && w->isExposed(); }, timeout, where);
}

// The window has the focus (its QWindow is active).
inline bool waitUntilActive(const QWidget& widget, std::chrono::milliseconds timeout = std::chrono::seconds(5),
                            std::source_location where = std::source_location::current()) {
    return waitUntil([&widget] { QWindow* w = windowOf(widget); return w && w->isActive(); }, timeout, where);
}

}  // namespace test_support
