#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// The texts painted under a widget, in tree order (KitText has no meta-object of its own).
inline QStringList paintedTexts(const QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<KitText*>(w); t && t->isVisibleTo(root)) out << t->text();
    return out;
}

inline KitText* paintedText(const QWidget* root, const QString& text) {
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<KitText*>(w); t && t->text() == text) return t;
    return nullptr;
}

// The value shown beside a key of a key-value card.
inline QString valueOf(const QWidget* root, const QString& key) {
    const auto* row = root->findChild<QWidget*>(key);
    if (!row) return QStringLiteral("<no row %1>").arg(key);
    const QStringList texts = paintedTexts(row);
    return texts.size() == 2 ? texts[1] : QStringLiteral("<bad row>");
}

// Runs the posted events, deferred deletions included (processEvents alone leaves those).
inline void settle(int passes = 3) {
    for (int i = 0; i < passes; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
