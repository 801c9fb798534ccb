#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "features/point_of_sale/data/services/document_canvas.h"

namespace {

// Collected drawing lands in layers whatever the order of the calls: fills under lines, lines
// under pictures and texts; nothing shows before flush().
TEST(DocumentCanvasTest, CollectedDrawingIsLayeredFillsLinesPicturesThenTexts) {
    ASSERT_TRUE(DocumentCanvas::ensureFonts());
    QImage page(300, 100, QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(11811);  // 300 dpi, so one point is about four pixels
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    const QColor shade(0xF1, 0xF5, 0xF9);
    {
        QPainter painter(&page);
        DocumentCanvas canvas(page, &painter);
        canvas.collect();
        // Each drawn first, then covered by a fill over the whole strip.
        canvas.image(QRectF(2, 2, 10, 10), red);
        canvas.line(QPointF(20, 7), QPointF(40, 7), Qt::blue, 2);
        canvas.text(QRectF(50, 0, 20, 14), QStringLiteral("IIII"), canvas.font(true, 12), Qt::black, Qt::AlignLeft);
        canvas.fill(QRectF(0, 0, 72, 14), shade);
        EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));  // nothing before flush
        canvas.flush();
    }
    const double pixelsPerPoint = 300.0 / 72;
    const auto at = [&](double x, double y) { return page.pixelColor(int(x * pixelsPerPoint), int(y * pixelsPerPoint)); };
    EXPECT_EQ(at(7, 7), QColor(Qt::red));
    EXPECT_EQ(at(30, 7), QColor(Qt::blue));
    EXPECT_EQ(at(68, 2), shade);
    bool inked = false;
    for (int x = int(50 * pixelsPerPoint); x < int(70 * pixelsPerPoint); ++x)
        inked = inked || page.pixelColor(x, int(7 * pixelsPerPoint)).lightness() < 60;
    EXPECT_TRUE(inked) << "the text lies over the fill";
}

}  // namespace
