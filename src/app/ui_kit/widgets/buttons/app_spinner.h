#pragma once

#include <QTimer>

#include "ui_kit/widgets/scopes/widget_clock.h"
#include <QWidget>
#include <functional>
#include <optional>

// An indeterminate circular progress indicator in a square of `size`. It animates only while
// it is visible, and stands at one frame while motion is reduced.
class AppSpinner : public QWidget {
public:
    explicit AppSpinner(double size = 24, double strokeWidth = 2.5, std::optional<QColor> color = {},
                        QWidget* parent = nullptr);
    // Follow the surrounding text colour (the button's foreground), on-primary when none.
    void setFollowsText(bool follows) { followsText_ = follows; }
    void setColor(std::optional<QColor> color);
    // A colour asked for at every paint (the foreground of the button it sits in), so it follows
    // a theme switch; it wins over the palette's text colour.
    void setColorSource(std::function<QColor()> source);
    QColor color() const;
    bool isAnimating() const { return timer_.isActive(); }
    bool standsStill() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double size_;
    double stroke_;
    std::optional<QColor> color_;
    bool followsText_ = false;
    std::function<QColor()> colorSource_;
    QTimer timer_;
    AnimationPhase phase_;
};

// The 18-unit spinner, stroke 2, in the surrounding text colour.
class AppButtonSpinner : public AppSpinner {
public:
    explicit AppButtonSpinner(QWidget* parent = nullptr);
};
