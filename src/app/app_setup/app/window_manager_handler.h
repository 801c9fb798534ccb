#pragma once

#include <QSize>
#include <QString>
#include <optional>

class UiBinding;
class QWidget;

// What the window manager applies before the window is shown.
struct WindowOptions {
    std::optional<QSize> size;
    bool center = false;
    std::optional<QSize> minimumSize;
    std::optional<QSize> maximumSize;
    std::optional<QString> title;
};

// The desktop window's first set-up.
class WindowManagerHandler {
public:
    static inline const QString title = QStringLiteral("VANTO Dudedev");
    static constexpr QSize initialSize{1400, 950};
    static constexpr QSize minimumSize{1300, 900};
    static constexpr QSize maximumSize{1920, 1080};

    // Sizes, limits, centres and titles the window, then shows and focuses it.
    static void initialize(UiBinding& binding);

    // Applies the options to the window.
    static void apply(QWidget& window, const WindowOptions& options);
    // Moves the window to the middle of its screen's available area (kept on screen).
    static void centre(QWidget& window);
};
