#pragma once

class QWidget;

// The range the text scale factor is clamped into, from the window width.
struct TextScale {
    double minScale = 1.0;
    double maxScale = 1.2;

    static TextScale forWidth(double width);  // compact 1.4, medium 1.3, else 1.2
    static TextScale of(const QWidget* widget);
    double clamp(double factor) const;

    // The platform's text scale factor: the screen's font resolution against 96 dpi, which the
    // desktop's text-size setting moves; 1 without a screen.
    static double platformFactor();
};
