#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

namespace delivery {

class LocalizedStatus;

// An English/Arabic pair of a fixed screen text.
struct TextPair {
    QString en;
    QString ar;
    QString in(bool arabic) const { return arabic ? ar : en; }
    bool operator==(const TextPair&) const = default;
};

// Sets the widget's layout margins from its start and end edges in its current direction
// (layouts keep left and right as given).
void setStartEndMargins(QWidget* widget, int start, int top, int end, int bottom);

// Whether the widget's texts are Arabic (English when the localizations are the English ones).
bool arabicTexts(const QWidget* widget);
// The pair's text for the widget's language.
QString textFor(const QWidget* widget, const TextPair& pair);
// A status map's entry for the language; none when missing or not a text.
std::optional<QString> statusTextIn(const QJsonObject& map, bool arabic);
std::optional<QString> statusTextIn(const LocalizedStatus& status, bool arabic);

}  // namespace delivery
