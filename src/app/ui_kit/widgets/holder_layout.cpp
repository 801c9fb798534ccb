#include "ui_kit/widgets/holder_layout.h"

#include <QScrollArea>

#include <QWidget>

QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins.toMargins());
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    return layout;
}

void emptyLayout(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) emptyLayout(inner);
        delete item;
    }
}

QScrollArea* seeThroughScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}
