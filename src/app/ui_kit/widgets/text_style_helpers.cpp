/*
 * Styles a widget's text either through properties that a style sheet can match or through a
 * colour written into its palette.
 */
#include "ui_kit/widgets/text_style_helpers.h"

#include <QPalette>
#include <QStyle>
#include <QWidget>

void applyTextRole(QWidget* widget, TextRole role, const QString& colorRole) {
    widget->setProperty("textRole", textRoleName(role));
    if (!colorRole.isEmpty()) widget->setProperty("colorRole", colorRole);
    // Qt does not re-evaluate property selectors when a property changes; polishing again makes
    // it.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}
