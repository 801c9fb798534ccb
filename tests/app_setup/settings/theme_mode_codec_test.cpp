/*
 * Checks the stored text of a theme mode in both directions: two names are written, system falls
 * back to light, and other text is refused with an error naming the argument.
 */
#include "app_setup/settings/theme_mode_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(ThemeModeCodecTest, SystemIsNeverStoredAndReadsBackAsLight) {
    const ThemeModeCodec codec;
    EXPECT_EQ(codec.encode(ThemeMode::dark), QStringLiteral("ThemeMode.dark"));
    EXPECT_EQ(codec.encode(ThemeMode::light), QStringLiteral("ThemeMode.light"));
    EXPECT_EQ(codec.encode(ThemeMode::system), QStringLiteral("ThemeMode.light"));
    EXPECT_EQ(codec.decode(QStringLiteral("ThemeMode.dark")), ThemeMode::dark);
    EXPECT_EQ(codec.decode(QStringLiteral("ThemeMode.light")), ThemeMode::light);
    EXPECT_EQ(codec.decode(QStringLiteral("ThemeMode.system")), ThemeMode::light);
}

TEST(ThemeModeCodecTest, AnyOtherTextIsAnArgumentErrorOnInput) {
    const ThemeModeCodec codec;
    // The first text lacks the prefix, the second differs only in one capital letter, and the
    // third is empty.
    for (const QString& text : {QStringLiteral("dark"), QStringLiteral("ThemeMode.Dark"), QString()}) {
        try {
            codec.decode(text);
            // Records a failure without returning, so the remaining texts are still tried.
            ADD_FAILURE() << "decoded " << text.toStdString();
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.argumentName(), QStringLiteral("input"));
            EXPECT_EQ(e.message(), QStringLiteral("Cannot convert ") + text + QStringLiteral(" to ThemeMode"));
        }
    }
}

}  // namespace
