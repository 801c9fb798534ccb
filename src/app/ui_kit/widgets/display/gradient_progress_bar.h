#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

// A thin bar of two parts sharing the width by `percent`: the gradient at the start, the
// track at the end, each rounded on its outer corners (all four at 0 or 100).
class GradientProgressBar : public QWidget {
public:
    GradientProgressBar(int percent, QList<QColor> gradient, QColor trackColor, QWidget* parent = nullptr);
    int percent() const { return percent_; }
    // The filled and the track rectangles, in this widget's coordinates.
    QRectF filledRect() const;
    QRectF trackRect() const;
    QSize sizeHint() const override { return QSize(200, 5); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_;
    QList<QColor> gradient_;
    QColor track_;
};
