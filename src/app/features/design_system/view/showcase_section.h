#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// One tab of the layout showcase: its label and heading, a paragraph, and what it shows,
// built from the page's place in the window.
struct ShowcaseSection {
    QString title;
    QString description;
    std::function<QWidget*(QWidget* context)> builder;
};

// Tabs 1 to 18: the layout system and the tokens.
QList<ShowcaseSection> layoutSections();
// Tabs 19 to 33: the kit's widgets with fixed sample data.
QList<ShowcaseSection> widgetSections();
