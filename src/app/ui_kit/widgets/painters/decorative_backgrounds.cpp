/*
 * Builds each decoration widget by handing PaintedDecoration a factory that it runs at every
 * paint. Colours and direction are read from the widget inside the factory, so the next paint
 * after a theme or direction change yields an unequal painter, and the base then redraws its
 * pixmap.
 */
#include "ui_kit/widgets/painters/decorative_backgrounds.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

DottedField::DottedField(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          return DottedFieldPainter{withAlpha(ctx::colorScheme(w).primary, 0.8), ctx::isRtl(w)};
      }, parent) {}

GlassyShapes::GlassyShapes(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          const ColorScheme& s = ctx::colorScheme(w);
          // A scheme without a valid container colour falls back to primary.
          return GlassyShapesPainter{s.primaryContainer.isValid() ? s.primaryContainer : s.primary, ctx::isRtl(w)};
      }, parent) {}

OrbitPattern::OrbitPattern(bool compact, QWidget* parent)
    : PaintedDecoration([compact](const QWidget*) { return OrbitPatternPainter{compact ? 0.07 : 0.09, compact}; },
                        parent) {}

TopCornerGrid::TopCornerGrid(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          const ColorScheme& s = ctx::colorScheme(w);
          return TopCornerGridPainter{s.inversePrimary.isValid() ? s.inversePrimary : s.onPrimary, ctx::isRtl(w)};
      }, parent) {}

// The factory captures the parameters, not axis_ and reached_: the base is constructed before
// those members, which only serve the getters.
StepConnector::StepConnector(Qt::Orientation axis, bool reached, QWidget* parent)
    : PaintedDecoration([axis, reached](const QWidget* w) {
          const ColorScheme& s = ctx::colorScheme(w);
          return StepLinePainter{axis, reached ? s.primary : s.outlineVariant, !reached};
      }, parent),
      axis_(axis),
      reached_(reached) {
    setObjectName(QStringLiteral("stepConnector"));
}
