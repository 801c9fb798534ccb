#pragma once

#include "ui_kit/widgets/modals/modal_presentation.h"

// A floating card centred in the available area: exactly `width` wide with fixedWidth,
// otherwise between 700 and the larger of width and 700; at most 80 % of the available
// height. It fades in and out.
class FloatingBottomSheetType : public ModalPresentation {
public:
    // The least gap kept between the panel and each side of the window.
    static constexpr int kEdge = 12;
    struct Options {
        double width = 700;
        bool fixedWidth = false;
        double radius = 28;
        std::chrono::milliseconds enter{350};
        std::chrono::milliseconds exit{300};
    };
    explicit FloatingBottomSheetType(Options options);

    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override;
    // The width the panel is laid out at.
    double panelWidth() const;

private:
    Options options_;
};
