#pragma once

#include "ui_kit/widgets/modals/modal_presentation.h"

// A sheet along the bottom edge: the full width up to `maxWidth`, centred; as tall as its
// content up to maxHeightFraction of the available height. It slides up from below.
class BottomSheetPresentation : public ModalPresentation {
public:
    struct Options {
        double maxHeightFraction = 0.9;
        double maxWidth = 640;
        double radius = 28;
        bool isDismissible = true;
        bool enableDrag = true;
        std::optional<QColor> barrierColor{};
        std::optional<QColor> background{};
        std::chrono::milliseconds enter{250};
        std::chrono::milliseconds exit{200};
    };
    explicit BottomSheetPresentation(Options options);

    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override;

private:
    Options options_;
};
