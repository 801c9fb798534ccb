#pragma once

#include <QLayout>
#include <QPointer>
#include <QWidget>

// A scope widget holds one child in its layout: `next` takes the place of the current one,
// which is deleted later.
inline void replaceScopeChild(QWidget* scope, QPointer<QWidget>& current, QWidget* next) {
    if (current == next) return;
    if (current) {
        scope->layout()->removeWidget(current);
        current->deleteLater();
    }
    current = next;
    if (current) scope->layout()->addWidget(current);
}
