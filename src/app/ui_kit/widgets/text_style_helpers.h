#pragma once

#include <QColor>
#include <QString>

#include "ui_kit/theme/text_theme.h"

class QWidget;

// Marks a label with a text role (and optionally a colour role) of the generated style sheet,
// so it follows theme and language changes.
void applyTextRole(QWidget* widget, TextRole role, const QString& colorRole = {});
// Sets a widget's text colour through its palette.
void setForeground(QWidget* widget, const QColor& color);
