#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// How a modal route shows at one moment of its transition: opacity, a shift in pixels and a
// scale around a point of the panel given as fractions of its size.
struct ModalFrame {
    double opacity = 1;
    QPointF offset{};
    double scale = 1;
    QPointF scaleOrigin{0.5, 0.5};
};

// A modal type: the size and place of the panel in the area above the page, its transition,
// its barrier, its shape and whether a drag down closes it. The route asks it afresh on
// every layout.
class ModalPresentation {
public:
    virtual ~ModalPresentation() = default;

    // The content's height at a width (its height-for-width, else its size hint).
    using HeightFor = std::function<int(int)>;
    virtual QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const = 0;
    // t runs from 0 (hidden) to 1 (shown); closing runs it back.
    virtual ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const = 0;

    std::chrono::milliseconds enterDuration{300};
    std::chrono::milliseconds exitDuration{200};
    QColor barrierColor = QColor(0, 0, 0, 138);  // black at 54 %
    bool barrierDismissible = true;
    bool dragToDismiss = false;
    double radius = 0;
    bool topCornersOnly = false;
    std::optional<QColor> background{};  // the theme's surface when absent
    QString semanticLabel{};
};
