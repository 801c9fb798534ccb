#include "ui_kit/widgets/painters/decorative_backgrounds.h"

#include "ui_kit/widgets/display/kit_style.h"

DottedField::DottedField(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          return DottedFieldPainter{withAlpha(KitStyle::scheme(w).primary, 0.8), KitStyle::isRtl(w)};
      }, parent) {}

GlassyShapes::GlassyShapes(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          const ColorScheme& s = KitStyle::scheme(w);
          return GlassyShapesPainter{s.primaryContainer.isValid() ? s.primaryContainer : s.primary, KitStyle::isRtl(w)};
      }, parent) {}

OrbitPattern::OrbitPattern(bool compact, QWidget* parent)
    : PaintedDecoration([compact](const QWidget*) { return OrbitPatternPainter{compact ? 0.07 : 0.09, compact}; },
                        parent) {}

TopCornerGrid::TopCornerGrid(QWidget* parent)
    : PaintedDecoration([](const QWidget* w) {
          const ColorScheme& s = KitStyle::scheme(w);
          return TopCornerGridPainter{s.inversePrimary.isValid() ? s.inversePrimary : s.onPrimary, KitStyle::isRtl(w)};
      }, parent) {}

StepConnector::StepConnector(Qt::Orientation axis, bool reached, QWidget* parent)
    : PaintedDecoration([axis, reached](const QWidget* w) {
          const ColorScheme& s = KitStyle::scheme(w);
          return StepLinePainter{axis, reached ? s.primary : s.outlineVariant, !reached};
      }, parent),
      axis_(axis),
      reached_(reached) {
    setObjectName(QStringLiteral("stepConnector"));
}
