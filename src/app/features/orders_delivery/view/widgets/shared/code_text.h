#pragma once

#include <QString>
#include <optional>

namespace delivery {

// A typed code with Arabic-Indic and Eastern Arabic-Indic digits read as ASCII digits.
QString asciiDigits(const QString& text);
// A typed sub-order number: the trimmed text as a positive whole number (any script's digits);
// none for other text or a number too large.
std::optional<qint64> subOrderNumberOf(const QString& typed);

}  // namespace delivery
