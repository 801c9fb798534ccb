/*
 * Checks how an icon source is sorted into a kind and which widget or picture comes of it. A text
 * is judged by its ending and by whether it is a web address; other sources are judged by their
 * type.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "ui_kit/widgets/icon_glyph.h"
#include "ui_kit/widgets/icon_helper.h"

namespace {
TEST(IconHelperTest, KindsByEndingAndAddress) {
    // The query does not count towards the ending: "logo.svg?x=.json" is an SVG although the whole
    // text ends in .json.
    const std::pair<QString, IconKind> cases[] = {
        {"assets/animations/empty.json", IconKind::lottie},
        {"https://cdn.example/a.json?v=2", IconKind::networkLottie},
        {":/icons/tabler/search.svg", IconKind::svg},
        {"http://cdn.example/logo.svg?x=.json", IconKind::networkSvg},
        {"assets/logo.png", IconKind::fallback},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(IconHelper::kindOf(IconSource(text)), kind) << text.toStdString();
    EXPECT_EQ(IconHelper::kindOf(IconSource(QIcon())), IconKind::iconData);
    EXPECT_EQ(IconHelper::kindOf(IconSource(IconGlyph::tabler("search"))), IconKind::glyph);
    // An empty glyph has nothing to draw, so it falls back in spite of its type.
    EXPECT_EQ(IconHelper::kindOf(IconSource(IconGlyph{})), IconKind::fallback);
}

TEST(IconHelperTest, GlyphsRenderInTheirColourAndUnknownTextsShowTheFallback) {
    const IconGlyph search = IconGlyph::tabler("search");
    ASSERT_FALSE(search.isEmpty());
    const QImage image = search.render(24, QColor(Qt::red)).toImage();
    // Smoothed edges blend the colour, so only strongly red, nearly opaque pixels are counted.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixelColor(x, y)).red() > 200 && image.pixelColor(x, y).alpha() > 200) ++red;
    EXPECT_GT(red, 10);
    std::unique_ptr<QWidget> fallback(IconHelper::getIconWidget(QString("nothing.bmp"), 24));
    EXPECT_EQ(fallback->objectName(), "iconFallback");
    EXPECT_EQ(fallback->size(), QSize(24, 24));
    std::unique_ptr<QWidget> svg(IconHelper::getIconWidget(QString(":/icons/tabler/bell.svg"), 20, QColor(Qt::blue)));
    EXPECT_EQ(svg->objectName(), "iconSvg");
}
}  // namespace
