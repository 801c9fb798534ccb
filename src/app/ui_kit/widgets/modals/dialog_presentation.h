#pragma once

#include "ui_kit/widgets/modals/modal_presentation.h"

// A centred dialog: at most maxWidth wide and as tall as its content, 24 from the window's
// edges; radius 28; it fades and grows in slightly.
class DialogPresentation : public ModalPresentation {
public:
    DialogPresentation(double maxWidth, bool barrierDismissible, std::optional<QColor> barrierColor);

    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override;

private:
    double maxWidth_;
};
