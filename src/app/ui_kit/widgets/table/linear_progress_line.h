#pragma once

#include <QWidget>
#include <functional>

class QVariantAnimation;

// A thin indeterminate progress line: a primary segment running along a faint track (still
// while motion is reduced).
class LinearProgressLine : public QWidget {
public:
    // The segment's colour, read from the theme at each paint (the primary colour by default).
    using ColorRole = std::function<QColor(const QWidget*)>;

    explicit LinearProgressLine(QWidget* parent = nullptr);
    bool isRunning() const;
    void setColor(ColorRole color);
    QColor segmentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* run_;
    double phase_ = 0.3;
    ColorRole color_;
};
