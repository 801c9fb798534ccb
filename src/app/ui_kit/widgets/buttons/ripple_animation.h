#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Rings growing from one radius to another around the centre, fading as they grow, repeating
// every period; no rings means nothing pulses. The child sits in the centre.
class RippleAnimation : public QWidget {
public:
    RippleAnimation(QWidget* child, QColor color, int period, QWidget* parent = nullptr);
    // Sets the rings and their radii; 0 rings stops the pulse.
    void setRings(int rings, double minRadius, double maxRadius);
    int rings() const { return rings_; }
    bool isPulsing() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* child_;
    QColor color_;
    QVariantAnimation* animation_;
    int rings_ = 0;
    double minRadius_ = 0;
    double maxRadius_ = 0;
};
