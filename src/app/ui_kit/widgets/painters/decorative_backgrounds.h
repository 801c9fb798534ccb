#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/painters/dotted_field_painter.h"
#include "ui_kit/widgets/painters/glassy_shapes_painter.h"
#include "ui_kit/widgets/painters/orbit_pattern_painter.h"
#include "ui_kit/widgets/painters/step_line_painter.h"
#include "ui_kit/widgets/painters/top_corner_grid_painter.h"

// A widget that fills itself with one decoration and ignores the mouse. The painter is made
// from the theme and direction at paint time; the picture is cached and redrawn only when the
// painter's inputs or the size change.
template <class Painter>
class PaintedDecoration : public QWidget {
public:
    using Factory = std::function<Painter(const QWidget*)>;
    explicit PaintedDecoration(Factory factory, QWidget* parent = nullptr) : QWidget(parent), factory_(std::move(factory)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    Painter currentPainter() const { return factory_(this); }
    int redraws() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const Painter painter = factory_(this);
        const qreal dpr = devicePixelRatioF();
        if (!last_ || !(*last_ == painter) || cache_.size() != size() * dpr) {
            cache_ = QPixmap(size() * dpr);
            cache_.setDevicePixelRatio(dpr);
            cache_.fill(Qt::transparent);
            QPainter p(&cache_);
            painter.paint(p, QSizeF(size()));
            last_ = painter;
            ++redraws_;
        }
        QPainter p(this);
        p.drawPixmap(0, 0, cache_);
    }

private:
    Factory factory_;
    std::optional<Painter> last_;
    QPixmap cache_;
    int redraws_ = 0;
};

// The dot field of the module cards: primary at 80 %, mirrored in Arabic.
class DottedField : public PaintedDecoration<DottedFieldPainter> {
public:
    explicit DottedField(QWidget* parent = nullptr);
};

// Blurred ovals in primary-container, mirrored in Arabic.
class GlassyShapes : public PaintedDecoration<GlassyShapesPainter> {
public:
    explicit GlassyShapes(QWidget* parent = nullptr);
};

// Orbit lines in white: the banner form at 0.09, or the compact form at 0.07.
class OrbitPattern : public PaintedDecoration<OrbitPatternPainter> {
public:
    explicit OrbitPattern(bool compact = false, QWidget* parent = nullptr);
};

// A tilted grid in inverse-primary fading from the top corner, mirrored in Arabic.
class TopCornerGrid : public PaintedDecoration<TopCornerGridPainter> {
public:
    explicit TopCornerGrid(QWidget* parent = nullptr);
};

// The connector between two stepper steps.
class StepConnector : public PaintedDecoration<StepLinePainter> {
public:
    StepConnector(Qt::Orientation axis, bool reached, QWidget* parent = nullptr);
    bool reached() const { return reached_; }
    Qt::Orientation axis() const { return axis_; }

private:
    Qt::Orientation axis_;
    bool reached_;
};
