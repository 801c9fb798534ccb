#pragma once

#include <QColor>
#include <QMarginsF>
#include <QString>
#include <optional>

#include "ui_kit/theme/text_theme.h"

class QWidget;

// How a form field's box is drawn: fill, borders by state, hint colour and inner spacing.
struct InputDecoration {
    std::optional<QColor> fillColor{};
    std::optional<QColor> hintColor{};
    std::optional<QMarginsF> contentPadding{};
    std::optional<QColor> borderColor{};
    std::optional<QColor> focusedBorderColor{};
    std::optional<QColor> errorBorderColor{};
    double borderWidth = 1;
    double radius = 8;
    std::optional<TextRole> hintRole{};  // the field's text role when absent
};

// The decoration of the sign-in and administration forms.
InputDecoration outlinedInputDecoration(const QWidget* context);
