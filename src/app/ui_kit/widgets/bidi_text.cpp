#include "ui_kit/widgets/bidi_text.h"

#include <QFontMetricsF>

namespace bidi {

QString ltr(const QString& text) { return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069); }

QString isolated(const QString& text) { return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069); }

QString elided(const QString& text, const QFont& font, double width) {
    const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    // Left bare, the ellipsis takes the line's direction and stands before a Latin text in Arabic.
    return cut == text ? cut : isolated(cut);
}

}  // namespace bidi
