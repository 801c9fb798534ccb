#pragma once

#include <QString>

class QFont;

// Texts inside a right-to-left line. An amount, a signed figure, a quantity, a time, a reference
// or a code reads left to right in both languages ("-1.25", "+30", "#ORD-1042"); a text as the
// server sent it (any script, digits only) keeps its own direction and leaves its neighbours
// where they are.
namespace bidi {

// The text as a left-to-right run (LRI … PDI).
QString ltr(const QString& text);
// The text isolated in its own first strong direction (FSI … PDI).
QString isolated(const QString& text);
// The text cut to `width` in `font` with its ellipsis at the text's own end, on a line of either
// direction ("Printer not wor…" on an Arabic line too); the text itself when it fits.
QString elided(const QString& text, const QFont& font, double width);

}  // namespace bidi
