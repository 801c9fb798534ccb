#include <gtest/gtest.h>

#include <QLineEdit>

#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {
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
                EXPECT_TRUE(action->targetMode().isEmpty());
            }
    const KeyboardMode& symbols = *layout.mode("symbols");
    EXPECT_EQ(textKey(symbols, 1, 9).primary, "/");
    EXPECT_EQ(textKey(symbols, 1, 9).secondary, "\\");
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
    EXPECT_NEAR(estimatedOnscreenKeyboardHeight(839), 359.67, 0.01);
    EXPECT_EQ(estimatedOnscreenKeyboardHeight(840), 360);
    EXPECT_EQ(estimatedOnscreenKeyboardHeight(1300), 360);
    EXPECT_EQ(onscreenKeyboardThemeFor(true).background, QColor::fromRgba(0xFF1C1C1E));
    EXPECT_FALSE(onscreenKeyboardThemeFor(true).textKeyShadow.has_value());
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
}  // namespace
