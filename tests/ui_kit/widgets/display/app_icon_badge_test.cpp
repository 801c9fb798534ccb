/*
 * Grabs an icon badge as an image and reads single pixels to check its tile, its core and its
 * round shape, then checks the tinted variant and a scale of zero.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui_kit/widgets/display/app_icon_badge.h"

namespace {
const QColor kRed(0xE5, 0x39, 0x35);
}

TEST(AppIconBadgeTest, TileCoreAndScale) {
    AppIconBadge::Options ringed;
    ringed.icon = QStringLiteral("check");
    ringed.side = 40;
    ringed.fill = [](const QWidget*) { return QColor(0, 0, 255, 60); };
    ringed.core = [](const QWidget*) { return kRed; };
    // An inset of 8 on a side of 40 leaves a core from 8 to 32, so in column 20 row 3 is tile and
    // row 10 is core.
    ringed.coreInset = 8;
    ringed.ink = [](const QWidget*) { return QColor(Qt::white); };
    ringed.inset = 6;
    AppIconBadge badge(ringed);
    EXPECT_EQ(badge.size(), QSize(40, 40));
    QImage image = badge.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 3), QColor(0, 0, 255, 60)) << "the tile round the core";
    EXPECT_EQ(image.pixelColor(20, 10), kRed) << "the core, clear of the glyph";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a circle";

    auto* tinted = AppIconBadge::tinted(QStringLiteral("user"), 26, [](const QWidget*) { return kRed; }, 0.14, 5);
    EXPECT_NEAR(tinted->fillColor().alphaF(), 0.14, 1e-3);
    EXPECT_EQ(tinted->inkColor(), kRed);
    // No parent was passed, so the test deletes the badge itself.
    delete tinted;

    badge.setScale(0);
    image = badge.grab().toImage();
    // Counts every pixel with any alpha, so even a faint edge would fail.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += image.pixelColor(x, y).alpha() > 0;
    EXPECT_EQ(painted, 0) << "scaled to nothing before it scales in";
}
