/*
 * Draws the painters into transparent images and judges them by the alpha of the pixels, so colour
 * values are not compared. Two painters are checked for mirroring, by comparing the flag's result
 * with a flipped plain drawing; the ribbon's fold and the border's corners are checked at chosen
 * pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui_kit/widgets/painters/border_painter.h"
#include "ui_kit/widgets/painters/dotted_field_painter.h"
#include "ui_kit/widgets/painters/new_ribbon_painter.h"

namespace {
template <class Painter>
QImage render(const Painter& painter, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha checks would read
    // leftovers.
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    return image;
}

// The mirrored drawing is the plain one flipped left to right.
template <class Painter>
void expectMirrors(Painter plain, QSize size) {
    Painter mirrored = plain;
    mirrored.mirrored = true;
    const QImage flipped = render(plain, size).mirrored(true, false);
    const QImage drawn = render(mirrored, size);
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qAbs(qAlpha(flipped.pixel(x, y)) - qAlpha(drawn.pixel(x, y))) > 8) ++differing;
    // The edges need not match exactly: alpha may differ by up to 8, and fewer than one pixel in
    // 200 may differ by more. That is under 216 of 43200 for the dotted field and under 9 of 1800
    // for the ribbon.
    EXPECT_LT(differing, size.width() * size.height() / 200);
    // The comparison means something only when the painter drew: count its painted pixels.
    const QImage image = render(plain, size);
    int painted = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 8) ++painted;
    EXPECT_GT(painted, 20);
}

TEST(DecorativePaintersTest, MirroredPaintersDrawTheFlippedPicture) {
    expectMirrors(DottedFieldPainter{QColor(0x2A, 0x82, 0xD5), false}, QSize(240, 180));
    expectMirrors(NewRibbonPainter{QColor(0x2A, 0x82, 0xD5), false}, QSize(60, 30));
}

TEST(DecorativePaintersTest, TheRibbonFoldHangsUnderTheStartEdge) {
    // The fold lies below the body: draw the body 20 high on a 26 high canvas.
    auto foldAt = [](bool mirrored) {
        QImage image(60, 26, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        NewRibbonPainter{Qt::blue, mirrored}.paint(p, QSizeF(60, 20));
        // Row 21 lies below the 20 rows of the body, and columns 1 and 58 mirror each other on a
        // width of 60.
        return std::pair{qAlpha(image.pixel(1, 21)), qAlpha(image.pixel(58, 21))};
    };
    const auto [leftPlain, rightPlain] = foldAt(false);
    EXPECT_GT(leftPlain, 100);
    EXPECT_EQ(rightPlain, 0);
    const auto [leftMirrored, rightMirrored] = foldAt(true);
    EXPECT_EQ(leftMirrored, 0);
    EXPECT_GT(rightMirrored, 100);
}

TEST(DecorativePaintersTest, BorderPainterShowsOnlyTheFourCorners) {
    const QImage image = render(BorderPainter{}, QSize(290, 290));
    // Column 145 is the middle of the top edge; the two points below lie 40 from the top-left and
    // the bottom-left corner.
    EXPECT_EQ(qAlpha(image.pixel(145, 2)), 0) << "the top edge stays hidden between the corners";
    EXPECT_GT(qAlpha(image.pixel(40, 2)), 0) << "a corner bracket";
    EXPECT_GT(qAlpha(image.pixel(2, 250)), 0) << "a corner bracket";
}
}  // namespace
