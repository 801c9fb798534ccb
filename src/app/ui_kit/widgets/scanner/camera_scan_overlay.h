#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

// The camera's scan window: a 240 × 240 square centred in the area.
QRectF cameraScanWindow(const QSizeF& area);

// Over a camera picture: the area dimmed at 55 % but for the scan window (radius 4), four corner
// marks and a laser line running down and back, `period` each way, while shown (still under
// reduce motion).
class CameraScanOverlay : public QWidget {
public:
    static constexpr double kCutout = 240;

    explicit CameraScanOverlay(std::chrono::milliseconds period, QWidget* parent = nullptr);

    QRectF window() const { return cameraScanWindow(QSizeF(size())); }
    double laser() const { return laser_; }
    void setLaser(double fraction);
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* animation_;
    double laser_ = 0;
};
