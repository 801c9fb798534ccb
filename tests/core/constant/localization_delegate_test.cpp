/*
 * Checks the strict way to a text table, which refuses unsupported locales, and two kinds of text
 * built on the tables or beside them: task status labels and the courier's greeting to a customer.
 */
#include <gtest/gtest.h>

#include "core/constant/app_localizations.h"
#include "core/constant/kit_texts.h"
#include "core/constant/localization_delegate.h"

namespace {
TEST(LocalizationDelegateTest, SupportsArabicAndEnglishOnly) {
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QLocale("ar_SA")));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QLocale("en_GB")));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported(QLocale("fr")));
    // Hebrew is tried under its current and its older code; being written right to left does not
    // make a language supported.
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported(QLocale("he")));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported(QLocale("iw")));
    EXPECT_EQ(AppLocalizationsDelegate::load(QLocale("ar")).languageCode(), "ar");
    EXPECT_EQ(lookupAppLocalizations(QLocale("en_US"))->languageCode(), "en");
    EXPECT_FALSE(AppLocalizationsDelegate::shouldReload(AppLocalizationsDelegate{}));
    // The exception is caught by hand because its message is checked too. FAIL covers the case
    // where nothing is thrown.
    try {
        lookupAppLocalizations(QLocale("fr"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        // Only the start is compared, so the locale name may go on after the language, as in
        // fr_FR.
        EXPECT_TRUE(QString(e.what()).startsWith("AppLocalizations.delegate failed to load unsupported locale \"fr"));
    }
}

TEST(KitTextsTest, TaskStatusLabelsFollowTheTable) {
    const AppLocalizationsEn en;
    const AppLocalizationsAr ar;
    EXPECT_EQ(TaskStatusLocalization::localized(TaskStatusEnum::all, en), "All Tasks");
    EXPECT_EQ(TaskStatusLocalization::localized(TaskStatusEnum::inProgress, ar), "قيد التنفيذ");
    EXPECT_EQ(TaskStatusLocalization::localized(TaskStatusEnum::filter, ar), "تصفية");
}

TEST(KitTextsTest, CourierGreetingLeavesOutTheLocationForOnSiteDeliveries) {
    const QString delivery = whatsUpMsgSentToCustomer(false, "متجر", "Shop");
    const QString onSite = whatsUpMsgSentToCustomer(true, "متجر", "Shop");
    // The pin signs stand for the location part: two for a delivery, none on site.
    EXPECT_EQ(delivery.count("📍"), 2);
    EXPECT_EQ(onSite.count("📍"), 0);
    EXPECT_TRUE(onSite.endsWith("Thanks for choosing Shop"));
    // On site the lock sign comes straight after the shop name, with nothing left in between.
    EXPECT_TRUE(onSite.startsWith("السلام عليكم ورحمة الله وبركاته \n عميلنا الكريم\n\n معكم مندوب توصيل 🚐 متجر\n\n🔐"));
    // Empty names leave their line blank, but the spaces and line breaks around them stay.
    const QString noTenant = whatsUpMsgSentToCustomer(true, "", "");
    EXPECT_TRUE(noTenant.contains("I'm the delivery courier of \n \n 🔐"));
}
}  // namespace
