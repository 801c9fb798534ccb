#pragma once

#include <QWidget>

class QVariantAnimation;

// A bound device's green dot: a 9 x 9 dot with a surface-coloured ring over a halo that
// grows from 8 to 12 while it fades, 1600 ms out and 1600 ms back, repeating while shown.
class LiveStatusDot : public QWidget {
public:
    explicit LiveStatusDot(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(14, 14); }
    // The pulse's eased value (0 to 1).
    double pulse() const;
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* pulse_;
};
