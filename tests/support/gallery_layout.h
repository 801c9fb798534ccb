#pragma once

#include <QHBoxLayout>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

// Small building blocks of the test galleries: a text pair picked by language, a section heading
// and a row of widgets.
namespace test_support::gallery {

struct Lang {
    bool ar;
    QString operator()(const char* en, const char* arabic) const { return QString::fromUtf8(ar ? arabic : en); }
};

inline KitText* heading(const QString& text) {
    auto* t = new KitText(text, TextRole::titleSmall);
    t->setWeight(700);
    t->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    return t;
}

inline QWidget* row(std::initializer_list<QWidget*> items, int spacing) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* item : items) l->addWidget(item, 0, Qt::AlignVCenter);
    l->addStretch();
    return w;
}

}  // namespace test_support::gallery
