#pragma once

#include <QString>
#include <QStringList>

class QVBoxLayout;
class QWidget;

// The head of an admin section: the trail, the title as a headline and the description.
void addSectionHeader(QVBoxLayout* column, const QStringList& trail, const QString& title, const QString& description);
// A small heading in capitals with an accent bar.
QWidget* sectionSubheading(const QString& text);
