#pragma once

#include <QFont>

#include "ui_kit/theme/text_theme.h"

class KitText;
class QWidget;

// The employee view draws its texts at 1.2 times the kit's sizes, whatever the system's scale.
namespace employee_text {

inline constexpr double kScale = 1.2;

QFont font(const QWidget* widget, TextRole role, int weight = 0);
// The role's font in the "monospace" family.
QFont mono(const QWidget* widget, TextRole role, int weight = 0);
// A one-line text in the role at the employee view's scale.
KitText* text(TextRole role, QWidget* parent, int weight = 0);
// Sets a text's size to the role's at the employee view's scale.
void scale(KitText* text);

}  // namespace employee_text
