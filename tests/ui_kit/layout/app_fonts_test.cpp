/*
 * Measures the real ink of shaped text and compares it with the line box Qt reports for the
 * bundled faces, so that Arabic marks are not cut off and Latin lines do not grow. The first two
 * tests go through the registered fonts, so they call registerAll before they build a QFont. The
 * last one works on the bytes of the font file itself and needs no registration.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "core/helpers/font_file.h"
#include "ui_kit/layout/app_fonts.h"

namespace {
// How far the ink of a text reaches above and below its baseline.
std::pair<double, double> inkOf(const QFont& font, const QString& text) {
    // Shaping joins and replaces Arabic letters, so the ink is taken from the glyphs of the laid
    // out line and not from single characters.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Just one line is created, so it must be wide enough for the whole text; words wrapped past
    // it would go unmeasured.
    line.setLineWidth(1e6);
    layout.endLayout();
    QRectF box;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) box |= run.rawFont().boundingRect(glyphs[i]).translated(positions[i]);
    }
    // Glyph positions count down from the top of the line and the baseline lies at ascent(), so
    // both results are distances from the baseline. With an ascent of 20 and ink from 4 to 27 they
    // are 16 and 7.
    return {line.ascent() - box.top(), box.bottom() - line.ascent()};
}

TEST(AppFontsTest, TheArabicFacesLineBoxHoldsTheMarksAboveAndBelowTheLine) {
    AppFonts::registerAll();
    // Dots and hamza below, tails of lam and ra, the hamza over alif.
    const QString text = QString::fromUtf8("الإجمالي تأكيد طلب جديد إلى بيت ليل رر أمر");
    for (const int weight : {400, 700}) {
        QFont font(QStringLiteral("Almarai"));
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));
        const QFontMetricsF fm(font);
        const auto [above, below] = inkOf(font, text);
        // Half a pixel is allowed for rounding, at a size of 16 pixels.
        EXPECT_GE(fm.ascent() + 0.5, above) << weight;
        EXPECT_GE(fm.descent() + 0.5, below) << weight;
    }
}

TEST(AppFontsTest, TheLatinFaceKeepsItsOwnLineBox) {
    AppFonts::registerAll();
    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(20);
    EXPECT_NEAR(QFontMetricsF(font).height(), 20 * 1.4, 0.5) << "English lines keep their height";
}

TEST(AppFontsTest, TheLineBoxIsWidenedOnlyToTheFacesOwnWindowsMetrics) {
    QFile file(QStringLiteral(":/fonts/Almarai_400Regular.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const QByteArray widened = font_file::withFullLineBox(original);
    // Widening may change bytes but not add any.
    ASSERT_EQ(widened.size(), original.size());
    EXPECT_NE(widened, original) << "Almarai's hhea box is smaller than its Windows one";
    EXPECT_EQ(font_file::withFullLineBox(widened), widened) << "a widened face stays as it is";
    // Bytes that hold no usable font come back unchanged.
    EXPECT_EQ(font_file::withFullLineBox(QByteArray("not a font")), QByteArray("not a font"));
    EXPECT_EQ(font_file::withFullLineBox(QByteArray(12, '\0')), QByteArray(12, '\0'));
}
}  // namespace
