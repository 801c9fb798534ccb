/*
 * Takes a role's size from the widget's text style and multiplies it by kScale, so plain fonts and
 * KitText labels of one role come out equally large.
 */
#include "features/attendance/view/widgets/single/employee_text.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace employee_text {

QFont font(const QWidget* widget, TextRole role, int weight) {
    return ctx::font(widget, role, weight, ctx::textStyle(widget, role).size * kScale);
}

QFont mono(const QWidget* widget, TextRole role, int weight) {
    QFont f = font(widget, role, weight);
    f.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

KitText* text(TextRole role, QWidget* parent, int weight) {
    auto* t = new KitText(QString(), role, parent);
    // Weight 0 means no override: the label keeps the weight it was built with.
    if (weight) t->setWeight(weight);
    scale(t);
    return t;
}

void scale(KitText* text) { text->setFontSize(ctx::textStyle(text, text->role()).size * kScale); }

}  // namespace employee_text
