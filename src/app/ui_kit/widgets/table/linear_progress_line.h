#pragma once

#include <QWidget>

class QVariantAnimation;

// A thin indeterminate progress line: a primary segment running along a faint track (still
// while motion is reduced).
class LinearProgressLine : public QWidget {
public:
    explicit LinearProgressLine(QWidget* parent = nullptr);
    bool isRunning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* run_;
    double phase_ = 0.3;
};
