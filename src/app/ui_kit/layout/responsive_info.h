#pragma once

class QWidget;

// The width a screen lays itself out for.
struct ResponsiveInfo {
    static constexpr double kWideWidth = 920;
    static constexpr double kPhoneWidth = 640;

    double width = 0;

    static ResponsiveInfo fromWidth(double width) { return ResponsiveInfo{width}; }
    // The window's width.
    static ResponsiveInfo of(const QWidget* widget);

    // From kWideWidth a screen shows its wide (desktop) shell.
    bool isWide() const { return width >= kWideWidth; }
    // Below kPhoneWidth: phone width.
    bool isPhone() const { return width < kPhoneWidth; }

    bool operator==(const ResponsiveInfo&) const = default;
};

// The window's ResponsiveInfo.
ResponsiveInfo responsive(const QWidget* widget);
