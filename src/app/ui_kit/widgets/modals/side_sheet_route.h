#pragma once

#include <optional>

#include "ui_kit/widgets/modals/modal_presentation.h"
#include "ui_kit/widgets/modals/side_sheet_side.h"

// A panel attached to the start or end edge: a share of the available width up to maxWidth,
// a share of the height (all of it when absent), centred vertically with `margin` all round.
// It slides in from one panel width beyond its edge (300 ms ease-out-cubic in, 200 ms
// ease-in-cubic out) and fades in over the first 60 % of the opening.
class SideSheetRoute : public ModalPresentation {
public:
    struct Options {
        SideSheetSide side = SideSheetSide::end;
        double widthFraction = 0.4;
        double maxWidth = 520;
        std::optional<double> heightFraction{};
        double borderRadius = 0;
        double margin = 0;
        std::optional<QColor> barrierColor{};
        bool barrierDismissible = true;
        QString semanticLabel{};
    };
    explicit SideSheetRoute(Options options);

    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override;
    const Options& options() const { return options_; }
    // The barrier's label: the semantic label, or "Dismiss".
    QString barrierLabel() const;

private:
    Options options_;
};
