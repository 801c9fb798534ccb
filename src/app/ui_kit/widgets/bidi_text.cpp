#include "ui_kit/widgets/bidi_text.h"

namespace bidi {

QString ltr(const QString& text) { return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069); }

QString isolated(const QString& text) { return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069); }

}  // namespace bidi
