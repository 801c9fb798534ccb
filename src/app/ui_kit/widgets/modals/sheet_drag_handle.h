#pragma once

#include <QWidget>

// A sheet's drag-handle bar: 32 x 4, radius 2, on-surface-variant at 40 %, centred at `top`
// within a box of `height`.
class SheetDragHandle : public QWidget {
public:
    SheetDragHandle(int height, int top, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int top_;
};
