/*
 * Checks the on-screen keyboard without pressing a key: the bilingual layout table, the functions
 * that choose device, mode, height and theme, the desktop host that stays shut, and the part of a
 * widget that a keyboard rectangle hides. The layout and rule tests compare returned values. The
 * inset tests lay out a page in a window and feed in keyboard rectangles by hand, first through
 * the plain function and then through the follower, which reports the hidden height when it
 * changes.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "ui_kit/widgets/onscreen_keyboard/keyboard_inset.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {
// Row and index count from zero, and the cell must hold a text key: on an action key std::get
// throws std::bad_variant_access, which fails the calling test.
const KeyboardTextKey& textKey(const KeyboardMode& mode, int row, int index) {
    return std::get<KeyboardTextKey>(mode.rows[row].keys[index]);
}

TEST(OnscreenKeyboardTest, LayoutModesInOrderWithTheirRows) {
    const KeyboardLayout& layout = bilingualKeyboardLayout();
    ASSERT_EQ(layout.modes.size(), 4);
    EXPECT_EQ(layout.defaultMode().name, "english");
    EXPECT_EQ(layout.modes[1].name, "arabic");
    EXPECT_EQ(layout.mode("symbols")->rowSpacing, 20);
    EXPECT_EQ(layout.aspectRatio, 3);
    const KeyboardMode& english = *layout.mode("english");
    EXPECT_TRUE(english.rows[2].indented);
    EXPECT_EQ(textKey(english, 0, 0).typed(true), "!");
    EXPECT_EQ(textKey(english, 1, 0).typed(true), "Q");
    const auto& bottom = english.rows[4].keys;
    EXPECT_EQ(std::get<KeyboardActionKey>(bottom[0]).targetMode(), "symbols");
    EXPECT_EQ(std::get<KeyboardTextKey>(bottom[2]).widthWeight, 100);
    const KeyboardMode& arabic = *layout.mode("arabic");
    EXPECT_EQ(textKey(arabic, 1, 0).typed(true), "ض");
    EXPECT_EQ(textKey(arabic, 2, 2).typed(true), "ئ");
    const KeyboardMode& numeric = *layout.mode("numeric");
    for (const KeyboardRow& row : numeric.rows)
        for (const KeyboardKey& key : row.keys)
            if (const auto* action = std::get_if<KeyboardActionKey>(&key)) {
                // An empty target means the key leads to no other mode, so nobody can leave the
                // numeric keys for letters or symbols.
                EXPECT_TRUE(action->targetMode().isEmpty());
            }
    const KeyboardMode& symbols = *layout.mode("symbols");
    EXPECT_EQ(textKey(symbols, 1, 9).primary, "/");
    EXPECT_EQ(textKey(symbols, 1, 9).secondary, "\\");
    // The count keeps the name check from passing unnoticed on a layout that has no toggle at all.
    int toggles = 0;
    for (const KeyboardMode& mode : layout.modes)
        for (const KeyboardRow& row : mode.rows)
            for (const KeyboardKey& key : row.keys)
                if (const auto* action = std::get_if<KeyboardActionKey>(&key); action && action->toggle) {
                    EXPECT_EQ(action->name, "capslock");
                    ++toggles;
                }
    EXPECT_EQ(toggles, 3);
}

TEST(OnscreenKeyboardTest, DevicesModesHeightsAndThemes) {
    EXPECT_FALSE(useOnscreenKeyboardFor(TargetPlatform::macOS, 2000));
    EXPECT_FALSE(useOnscreenKeyboardFor(TargetPlatform::windows, 2000));
    EXPECT_FALSE(useOnscreenKeyboardFor(TargetPlatform::android, 599));
    EXPECT_TRUE(useOnscreenKeyboardFor(TargetPlatform::android, 600));
    EXPECT_EQ(onscreenKeyboardModeFor(QLocale("ar")), "arabic");
    EXPECT_EQ(onscreenKeyboardModeFor(QLocale("ar_SA")), "arabic");
    EXPECT_EQ(onscreenKeyboardModeFor(QLocale("fr")), "english");
    EXPECT_EQ(estimatedOnscreenKeyboardHeight(600), 280);
    // The checked points lie on a straight line from 280 at 600 to 360 at 840, here 280 + 80 * 239
    // / 240 = 359.67, and the height stays at 360 beyond that.
    EXPECT_NEAR(estimatedOnscreenKeyboardHeight(839), 359.67, 0.01);
    EXPECT_EQ(estimatedOnscreenKeyboardHeight(840), 360);
    EXPECT_EQ(estimatedOnscreenKeyboardHeight(1300), 360);
    EXPECT_EQ(onscreenKeyboardThemeFor(true).background, QColor::fromRgba(0xFF1C1C1E));
    EXPECT_FALSE(onscreenKeyboardThemeFor(true).textKeyShadow.has_value());
    // fromRgba keeps the alpha byte, 0x55 here; building the colour from the bare number would
    // make it opaque.
    EXPECT_EQ(onscreenKeyboardThemeFor(false).textKeyShadow, QColor::fromRgba(0x55000000));
}

TEST(OnscreenKeyboardTest, DesktopHostNeverOpens) {
    QWidget window;
    window.resize(1400, 950);
    auto* field = new QLineEdit(&window);
    OnscreenKeyboardVisibility visibility;
    auto* host = new OnscreenKeyboardHost(visibility, &window);
    host->onFieldFocusChanged(field, true);
    EXPECT_FALSE(host->isOpen());
    EXPECT_FALSE(visibility.value());
    EXPECT_EQ(host->keyboardWidth(), 840);
}
// A 600 by 800 window: a page over its top 700, a footer under it.
TEST(KeyboardInsetTest, TheCoveredPartOfAWidgetsBottom) {
    QWidget window;
    window.resize(600, 800);
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 600, 700);
    // The expected amount is the page's bottom less the keyboard's top, kept between 0 and the
    // page's height: 700 - 500 = 200, 700 - 699.5 = 0.5 rounded up to 1, and 700 + 50 = 750 cut to
    // 700. Without a shared stretch of width it is 0, as with the keyboard that begins at x 600,
    // where the page ends.
    const struct {
        const char* name;
        QRectF keyboard;
        bool visible;
        int covered;
    } cases[] = {
        {"hidden", QRectF(0, 500, 600, 300), false, 0},
        {"unknown", QRectF(), true, 0},
        {"over the footer only", QRectF(0, 720, 600, 80), true, 0},
        {"over the page's bottom", QRectF(0, 500, 600, 300), true, 200},
        {"a part of a pixel", QRectF(0, 699.5, 600, 100.5), true, 1},
        {"taller than the page", QRectF(0, -50, 600, 850), true, 700},
        {"beside the page", QRectF(600, 500, 300, 300), true, 0},
        {"over a part of its width", QRectF(400, 500, 300, 300), true, 200},
    };
    for (const auto& c : cases) EXPECT_EQ(keyboardCoveredHeight(page, c.keyboard, c.visible), c.covered) << c.name;
    EXPECT_EQ(keyboardCoveredHeight(nullptr, QRectF(0, 500, 600, 300), true), 0);
}

// The owner hears of each new covered height once, also when the widget itself moves or grows
// under a keyboard that stays.
TEST(KeyboardInsetTest, TheFollowerTellsEachNewInsetOnce) {
    QWidget window;
    window.resize(600, 800);
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 600, 700);
    window.show();  // a shown widget hears of its own moves and resizes at once
    QList<int> told;
    auto* follower = new KeyboardInsetFollower(page, [&told](int inset) { told << inset; });
    EXPECT_EQ(follower->inset(), 0);  // no system keyboard on this platform
    // The page's bottom at 700 gives 700 - 500 = 200, and the repeated call adds nothing. Growing
    // to 800 gives 300, moving up by 100 brings back 200, and hiding gives 0.
    follower->followKeyboard(QRectF(0, 500, 600, 300), true);
    follower->followKeyboard(QRectF(0, 500, 600, 300), true);
    page->setGeometry(0, 0, 600, 800);
    page->move(0, -100);
    follower->followKeyboard(QRectF(0, 500, 600, 300), false);
    EXPECT_EQ(told, (QList<int>{200, 300, 200, 0}));
    EXPECT_EQ(follower->inset(), 0);
}

}  // namespace
