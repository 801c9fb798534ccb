#include "ui_kit/theme/font_line_box.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

namespace {
QFont faceOf(const QFont& font, const QString& family) {
    QFont face(font);
    face.setFamilies({family});
    return face;
}

bool coversAll(const QFontMetricsF& fm, const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (QChar::isPrint(c) && !QChar::isSpace(c) && !fm.inFontUcs4(c)) return false;
    return true;
}
}  // namespace

FontLineBox FontLineBox::of(const QFont& font, const QString& text) {
    const QFontMetricsF first(font);
    FontLineBox box{first.ascent(), first.descent()};
    const QStringList families = font.families();
    if (families.size() < 2 || coversAll(QFontMetricsF(faceOf(font, families.front())), text)) return box;
    for (qsizetype i = 1; i < families.size(); ++i) {
        const QFontMetricsF fm(faceOf(font, families[i]));
        box.ascent = std::max(box.ascent, fm.ascent());
        box.descent = std::max(box.descent, fm.descent());
    }
    return box;
}
