#pragma once

#include "ui_kit/widgets/modals/modal_presentation.h"

// A small floating panel of exactly width x height whose top-left corner stands at
// (available width - anchor x, available height - anchor y) in either direction. Radius 20,
// no drag handle; a drag down closes it past half its height or on a fling faster than 700.
// It fades (ease-out in, ease-in out) and scales from 92 % around `scaleAlignment`.
class FloatingSideSheetType : public ModalPresentation {
public:
    FloatingSideSheetType(QPointF anchor, double width, double height, QPointF scaleAlignment = QPointF(1, 1));

    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override;
    QPointF anchor() const { return anchor_; }
    // Taller than the given height when the content needs it, down to 12 above the window's
    // bottom edge, so the content shows whole where the window leaves room.
    bool growsToContent = false;
    // As fractions of the panel: (0, 1) bottom left, (1, 1) bottom right.
    QPointF scaleAlignment() const { return scaleAlignment_; }

private:
    QPointF anchor_;
    double width_;
    double height_;
    QPointF scaleAlignment_;
};
