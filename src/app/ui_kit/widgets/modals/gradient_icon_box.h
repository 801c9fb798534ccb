#pragma once

#include <QWidget>

// The modal shell's 35 x 35 icon box: a primary-to-inverse-primary gradient from the top
// left, radius 12, a soft primary shadow and the glyph at 18 in white.
class GradientIconBox : public QWidget {
public:
    explicit GradientIconBox(const QString& icon, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(35, 35); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
};
