#pragma once

#include <QWidget>

class QVariantAnimation;

// One numbered dot per collection step with a line between each pair: done dots are green with a
// check mark, the current one in the primary colour with a soft glow, later ones grey. A move to
// another step blends over 300 ms (at once when reduced motion is asked).
class CollectionProgressDots : public QWidget {
public:
    static constexpr int kDot = 28;

    CollectionProgressDots(int steps, int current, QWidget* parent = nullptr);
    void setSteps(int steps, int current);
    int steps() const { return steps_; }
    int current() const { return current_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int steps_;
    int current_;
    int previous_;
    double blend_ = 1;
    QVariantAnimation* animation_;
};
