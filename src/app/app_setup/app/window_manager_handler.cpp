/*
 * Prepares the main window in two passes around a request to show it, the first with size and
 * limits, the second with position and title only. While the binding defers the first frame, both
 * show requests do nothing and just the geometry and title take effect.
 */
#include "app_setup/app/window_manager_handler.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "app_setup/app/ui_binding.h"

void WindowManagerHandler::initialize(UiBinding& binding) {
    QMainWindow& window = binding.window();
    apply(window, WindowOptions{.size = initialSize,
                                .center = true,
                                .minimumSize = minimumSize,
                                .maximumSize = maximumSize,
                                .title = title});
    binding.showAndFocus();
    // The second pass keeps the window centred and titled once it has its frame.
    apply(window, WindowOptions{.size = std::nullopt,
                                .center = true,
                                .minimumSize = std::nullopt,
                                .maximumSize = std::nullopt,
                                .title = title});
    binding.showAndFocus();
}

void WindowManagerHandler::apply(QWidget& window, const WindowOptions& options) {
    // Limits go first because Qt bounds a resize by them; an unset option leaves the window's
    // value alone.
    if (options.minimumSize) window.setMinimumSize(*options.minimumSize);
    if (options.maximumSize) window.setMaximumSize(*options.maximumSize);
    if (options.size) window.resize(*options.size);
    if (options.title) window.setWindowTitle(*options.title);
    if (options.center) centre(window);
}

void WindowManagerHandler::centre(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size().expandedTo(window.size());
    // A 1400 wide frame on a 1920 wide area starts 260 from its left edge; on a 1280 wide area the
    // negative offset becomes 0, keeping the top left corner reachable.
    const int x = area.x() + std::max(0, (area.width() - frame.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - frame.height()) / 2);
    window.move(x, y);
}
