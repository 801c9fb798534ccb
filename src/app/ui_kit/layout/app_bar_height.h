#pragma once

class QWidget;

// The app bar height by the window band: 80 when compact (up to 640 inclusive), else 90.
class AppBarHeight {
public:
    explicit AppBarHeight(const QWidget* widget) : widget_(widget) {}
    double value() const;
    static double forWidth(double width);

private:
    const QWidget* widget_;
};
