/*
 * Strips a combo box down to its text and themes its list through one style sheet, which is
 * rebuilt from the colour scheme at construction and on each style, parent or palette change.
 */
#include "ui_kit/widgets/pickers/bare_combo_box.h"

#include <QEvent>

#include "ui_kit/widgets/context_extension.h"

BareComboBox::BareComboBox(QWidget* parent) : QComboBox(parent) {
    setFrame(false);
    restyle();
}

void BareComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::PaletteChange)
        restyle();
}

void BareComboBox::restyle() {
    // setStyleSheet() itself raises a StyleChange, which comes back here through changeEvent().
    // Without this flag the two would call each other without end.
    if (restyling_) return;
    restyling_ = true;
    const ColorScheme& s = ctx::colorScheme(this);
    setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; color: %1; padding: 0; }"
                                 "QComboBox::drop-down { width: 0; border: none; }"
                                 "QComboBox QAbstractItemView { background: %2; color: %1; border: none; outline: none; }"
                                 "QComboBox QAbstractItemView::item { padding: 8px 12px; }")
                      .arg(s.onSurface.name(), s.surfaceContainerHigh.name()));
    restyling_ = false;
}
