/*
 * Sets a widget's horizontal alignment from its layout direction, once on install and again at
 * each direction change. The filter is a child of the widget it watches and is deleted with it.
 */
#include "ui_kit/widgets/inputs/start_edge_alignment.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

void StartEdgeAlignment::install(QLineEdit* field) { new StartEdgeAlignment(field); }

void StartEdgeAlignment::install(QLabel* label) { new StartEdgeAlignment(label); }

StartEdgeAlignment::StartEdgeAlignment(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
    apply(widget);
}

bool StartEdgeAlignment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        if (watched->isWidgetType()) apply(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void StartEdgeAlignment::apply(QWidget* widget) {
    // AlignAbsolute keeps Qt from mirroring the flag; without it, AlignRight in a right-to-left
    // widget would mean the left edge.
    const Qt::Alignment start = Qt::AlignAbsolute | (widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setAlignment(start | Qt::AlignVCenter);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setAlignment(start | (label->alignment() & Qt::AlignVertical_Mask));
}
