#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// The minus or plus button of the quantity stepper; a disabled one greys out and ignores taps.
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
    QColor currentFill() const;
    QColor currentIconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options options_;
    std::function<void()> onTap_;
};
