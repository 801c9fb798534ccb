#include "ui_kit/widgets/inputs/start_edge_alignment.h"

#include <QEvent>
#include <QLineEdit>

void StartEdgeAlignment::install(QLineEdit* field) { new StartEdgeAlignment(field); }

StartEdgeAlignment::StartEdgeAlignment(QLineEdit* field) : QObject(field) {
    field->installEventFilter(this);
    apply(field);
}

bool StartEdgeAlignment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        if (auto* field = qobject_cast<QLineEdit*>(watched)) apply(field);
    return QObject::eventFilter(watched, event);
}

void StartEdgeAlignment::apply(QLineEdit* field) {
    const Qt::Alignment start = field->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    field->setAlignment(Qt::AlignAbsolute | start | Qt::AlignVCenter);
}
