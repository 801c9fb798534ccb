/*
 * Builds the outlined form look from the context widget's current colour scheme; the colours are
 * fixed in the result, so a theme change needs a fresh call.
 */
#include "ui_kit/widgets/inputs/input_decoration.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

InputDecoration outlinedInputDecoration(const QWidget* context) {
    const ColorScheme& s = ctx::colorScheme(context);
    // Serves as both the normal and the focused border, so focus does not change the outline's
    // colour.
    const QColor border = withAlpha(s.outline, 0.2);
    return InputDecoration{.fillColor = ctx::isDark(context) ? withAlpha(Qt::white, 0.02) : QColor(Qt::white),
                           .hintColor = s.outlineVariant,
                           .contentPadding = QMarginsF(16, 12, 16, 12),
                           .borderColor = border,
                           .focusedBorderColor = border,
                           .errorBorderColor = s.error,
                           .borderWidth = 1,
                           .radius = 8,
                           .hintRole = TextRole::bodySmall};
}
