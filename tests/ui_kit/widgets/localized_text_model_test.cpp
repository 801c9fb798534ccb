/*
 * Checks that a text in two languages gives the asked one, trimmed, and falls back to the other
 * when it is missing, blank or the word null.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "ui_kit/widgets/localized_text_model.h"

namespace {
TEST(LocalizedTextModelTest, PicksTheLanguageWithCleanedFallbacks) {
    EXPECT_EQ(LocalizedTextModel({"Hello", "null"}).valueFor("ar"), "Hello");
    EXPECT_EQ(LocalizedTextModel({" ", ""}).valueFor("ar"), std::nullopt);
    EXPECT_EQ(LocalizedTextModel({"Hello", "مرحبا"}).valueFor("ar"), "مرحبا");
    EXPECT_EQ(LocalizedTextModel({std::nullopt, " مرحبا "}).valueFor("en"), "مرحبا");
    const LocalizedTextModel model = LocalizedTextModelMapper::fromJson(QJsonObject{{"en", "Hi"}});
    EXPECT_EQ(model, LocalizedTextModel({"Hi", std::nullopt}));
    // A missing language is left out of the JSON.
    EXPECT_EQ(LocalizedTextModelMapper::toJson(model), QJsonObject({{"en", "Hi"}}));
}
}  // namespace
