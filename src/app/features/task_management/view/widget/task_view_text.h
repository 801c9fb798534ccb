#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/helpers/failure.h"

#include <functional>

class QObject;
class QPainter;
class QRectF;
class QWidget;
struct ColorScheme;

// Texts and colours the task screens share.
namespace task_view {

// "--" for an absent or blank name; else the first whole character of the first and of the last
// word (one word: its first), upper-cased.
QString initials(const QString& name);
// The failure's text in the language shown, else the other language's, else the server-error
// text: a failure is never shown blank.
QString failureText(const Failure& failure, bool arabic);
// The entry of a {"en", "ar"} choice in the language shown, the other one when it has none.
QString optionLabel(const QJsonObject& option, bool arabic);
QString optionValue(const QJsonObject& option);
// The on-surface-variant colour, or on-surface when it has none.
QColor secondaryText(const ColorScheme& scheme);
// The tertiary colour, or the secondary one when the scheme has none.
QColor tertiaryOrSecondary(const ColorScheme& scheme);
// A colour at an alpha (0 to 1).
QColor withAlpha(QColor color, double alpha);
// "MMM d, yyyy" in the locale of the widget's language.
QString shortDate(const QWidget* widget, const QDateTime& when);

// The status slot of a chosen row: a check mark, or three dots while its edit runs.
void paintStatusSlot(QPainter& painter, const QRectF& slot, bool busy, const QColor& color);
// Runs `run` once on the next pass of the event loop however often it is asked before then
// (a burst of states draws once); nothing when the owner has gone.
void postOnce(QObject* owner, bool& posted, std::function<void()> run);

}  // namespace task_view
