#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// The minus or plus button of the quantity stepper; a disabled one greys out and ignores taps.
// A tap is reported last in the release, which it takes, so the owner may change or remove the
// stepper from it.
class StepButton : public QWidget {
public:
    struct Options {
        QString icon;  // kit icon name
        double size = 32;
        double iconSize = 16;
        QColor iconColor;
        QColor fillColor;
        bool disabled = false;
        double radius = 12;
    };
    StepButton(Options options, std::function<void()> onTap, QWidget* parent = nullptr);
    // A new look or state, shown at once (the button itself stays: a tap may be the cause).
    void setOptions(Options options);
    QColor currentFill() const;
    QColor currentIconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options options_;
    std::function<void()> onTap_;
};
