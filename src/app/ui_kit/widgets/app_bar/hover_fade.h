#pragma once

#include <QObject>
#include <chrono>

class QVariantAnimation;
class QWidget;

// A hover flag with a value that follows it over a duration (0 away, 1 hovered), repainting
// the widget on each step; it changes only when the flag does.
class HoverFade : public QObject {
public:
    HoverFade(QWidget* widget, std::chrono::milliseconds duration);
    void setHovered(bool hovered);
    bool hovered() const { return hovered_; }
    double value() const { return value_; }

private:
    QWidget* widget_;
    std::chrono::milliseconds duration_;
    QVariantAnimation* animation_;
    bool hovered_ = false;
    double value_ = 0;
};
