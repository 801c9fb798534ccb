/*
 * Checks which text table a locale leads to and what the English and Arabic tables say. The tests
 * ask for a table by locale or through a widget and compare its texts with literal strings, so a
 * wording changed in either table has to change here too. The last test covers a separate
 * decision, the locale used on the first run.
 */
#include "core/constant/app_localizations.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "core/constant/localization.h"

namespace {

// Both helpers pass on the reference they get, so the table keeps its concrete class for the casts
// below.
const AppLocalizations& english() { return AppLocalizations::forLocale(QLocale(QLocale::English)); }
const AppLocalizations& arabic() { return AppLocalizations::forLocale(QLocale(QLocale::Arabic)); }

TEST(AppLocalizationsTest, EachLanguageHasItsTable) {
    // A pointer cast gives null for the wrong class, so this proves which table was chosen without
    // relying on any of its texts.
    EXPECT_NE(dynamic_cast<const AppLocalizationsEn*>(&english()), nullptr);
    EXPECT_NE(dynamic_cast<const AppLocalizationsAr*>(&arabic()), nullptr);
    EXPECT_NE(dynamic_cast<const AppLocalizationsAr*>(&AppLocalizations::forLocale(QLocale(QLocale::Arabic, QLocale::Egypt))),
              nullptr);
    // A language without a table gets English here instead of an error.
    EXPECT_NE(dynamic_cast<const AppLocalizationsEn*>(&AppLocalizations::forLocale(QLocale(QLocale::French))), nullptr);
}

TEST(AppLocalizationsTest, FixedTextsInBothLanguages) {
    struct Case {
        // A pointer to a member function lets one row be called on both tables.
        QString (AppLocalizations::*text)() const;
        QString en;
        QString ar;
    };
    // Texts are compared exactly: the space before the title is part of what is expected.
    const std::vector<Case> cases = {
        {&AppLocalizations::add, QStringLiteral("Add"), QStringLiteral("إضافة")},
        {&AppLocalizations::cs_all_match, QStringLiteral("All amounts match — no difference"),
         QStringLiteral("جميع المبالغ متطابقة — لا يوجد فرق")},
        {&AppLocalizations::pos_change, QStringLiteral("Change"), QStringLiteral("الباقي المسترد")},
        {&AppLocalizations::reload_overlay_cancel, QStringLiteral("Back"), QStringLiteral("رجوع")},
        {&AppLocalizations::reload_overlay_status_loading, QStringLiteral("Loading…"), QStringLiteral("جاري التحميل…")},
        {&AppLocalizations::title, QStringLiteral(" Title"), QStringLiteral(" العنوان")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((english().*c.text)(), c.en);
        EXPECT_EQ((arabic().*c.text)(), c.ar);
    }
}

TEST(AppLocalizationsTest, TextsWithAValuePlaceIt) {
    EXPECT_EQ(english().cs_syncing_orders(3), QStringLiteral("Syncing 3 orders..."));
    // The Arabic noun changes with the number: 3 takes the plural, while 11 below takes the
    // singular with an accusative ending.
    EXPECT_EQ(arabic().cs_syncing_orders(3), QStringLiteral("جارٍ مزامنة 3 طلبات..."));
    EXPECT_EQ(english().cs_syncing_orders(1), QStringLiteral("Syncing 1 order..."));
    EXPECT_EQ(arabic().cs_syncing_orders(11), QStringLiteral("جارٍ مزامنة 11 طلبًا..."));
    EXPECT_EQ(english().cs_has_difference(QStringLiteral("12.50")), QStringLiteral("Difference of 12.50"));
    EXPECT_EQ(arabic().cs_has_difference(QStringLiteral("12.50")), QStringLiteral("يوجد فرق 12.50"));
    // The dataset name is placed as given, so it stays in Latin letters inside the Arabic
    // sentence.
    EXPECT_EQ(english().reload_overlay_status_loading_dataset(QStringLiteral("items")),
              QStringLiteral("Loading items data…"));
    EXPECT_EQ(arabic().reload_overlay_status_loading_dataset(QStringLiteral("items")),
              QStringLiteral("جاري تحميل بيانات items…"));
    EXPECT_EQ(arabic().reload_overlay_elapsed(QStringLiteral("00:12")), QStringLiteral("00:12"));
}

TEST(AppLocalizationsTest, AWidgetGetsTheTableOfItsInheritedLocale) {
    QWidget window;
    window.setLocale(QLocale(QLocale::Arabic));
    // The child sets no locale of its own; Qt hands a parent's locale down only to such children.
    QWidget child(&window);
    EXPECT_EQ(AppLocalizations::of(&child).languageCode(), QStringLiteral("ar"));
    window.setLocale(QLocale(QLocale::English));
    // The table is looked up again after the change, because a reference taken earlier would still
    // be the Arabic one.
    EXPECT_EQ(AppLocalizations::of(&child).languageCode(), QStringLiteral("en"));
}

TEST(LocalizationTest, TheFirstRunLocaleIsThePlatformsWhenSupportedElseEnglish) {
    // Only the language is compared, so these checks leave open whether the country is kept.
    EXPECT_EQ(Localization::computeDefaultLocale(QLocale(QLocale::French, QLocale::France)).language(),
              QLocale::English);
    EXPECT_EQ(Localization::computeDefaultLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia)).language(),
              QLocale::Arabic);
    EXPECT_EQ(Localization::computeDefaultLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)).language(),
              QLocale::English);
}

}  // namespace
