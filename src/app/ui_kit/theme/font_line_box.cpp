#include "ui_kit/theme/font_line_box.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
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

// Grows the box to the ink of the text's glyphs as laid out, in whatever face draws each (a
// family of the font or one the system picks for a character none of them has): some marks
// below the line (the kasratan, the dots of a final ya) reach past their face's descent.
void growToInk(FontLineBox& box, const QFont& font, const QString& text) {
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const double baseline = line.ascent();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        box.ascent = std::max(box.ascent, face.ascent());
        box.descent = std::max(box.descent, face.descent());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF ink = face.boundingRect(glyphs[i]).translated(positions[i]);
            if (ink.isEmpty()) continue;
            box.ascent = std::max(box.ascent, baseline - ink.top());
            box.descent = std::max(box.descent, ink.bottom() - baseline);
        }
    }
}
}  // namespace

FontLineBox FontLineBox::of(const QFont& font, const QString& text) {
    const QFontMetricsF first(font);
    FontLineBox box{first.ascent(), first.descent()};
    const QStringList families = font.families();
    if (families.size() >= 2 && !coversAll(QFontMetricsF(faceOf(font, families.front())), text)) {
        for (qsizetype i = 1; i < families.size(); ++i) {
            const QFontMetricsF fm(faceOf(font, families[i]));
            box.ascent = std::max(box.ascent, fm.ascent());
            box.descent = std::max(box.descent, fm.descent());
        }
    }
    if (!text.isEmpty()) growToInk(box, font, text);
    return box;
}
