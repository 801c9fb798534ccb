#pragma once

#include <QWidget>

class QVariantAnimation;

// The progress dialog's loading animation: an ink drop in the primary colour that spreads into
// a ring of four strokes, which then wind up and dry away, over and over. With motion reduced it
// stands as the whole ring.
class InkDropIndicator : public QWidget {
public:
    static constexpr int kCycleMs = 1600;

    explicit InkDropIndicator(int size = 70, QWidget* parent = nullptr);

    // Each stroke's start angle and sweep (degrees, clockwise from the top) at a point of the cycle.
    struct Stroke {
        double start = 0;
        double sweep = 0;
    };
    static Stroke strokeAt(int index, double t);
    // The drop's radius as a share of the ring's at a point of the cycle.
    static double dropAt(double t);
    double phase() const { return phase_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* cycle_;
    double phase_ = 0.5;
};
