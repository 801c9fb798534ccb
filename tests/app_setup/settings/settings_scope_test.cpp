/*
 * Puts a settings scope around two buttons and a label in a shown window and checks how a change
 * of settings reaches the widgets inside: direction, fonts, palette, density and the fade between
 * themes. A setter on the scope leads to a bloc event; the bloc stores the value and publishes
 * states, which the scope turns into theme data and signals. Tests wrap each setter in change(),
 * which returns once the bloc is idle again, and then mostly read through the label, as a widget
 * inside the scope would.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app_setup/initialization/composition_root.h"
#include "app_setup/settings/settings_scope.h"
#include "core/state/scope.h"
#include "core/cache/preferences_store.h"
#include "core/constant/app_localizations.h"
#include "core/constant/localization.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/layout/text_scale.h"

using test_support::await;
using test_support::waitUntil;

namespace {
// An error state is not idle, so a failed write makes change() fail instead of passing unnoticed.
bool isIdle(const SettingsBloc& bloc) { return std::holds_alternative<SettingsIdle>(bloc.state()); }

class SettingsScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The default mode is system, so the platform's preference is fixed to light here;
        // otherwise the first look would depend on the machine.
        PlatformAppearance::setPrefersDark(false);
        store_ = await(PreferencesStore::open(Clock::system(), dir_.filePath("preferences.json")));
        bloc_ = await(CompositionRoot::initSettingsBloc(store_));
        window_ = std::make_unique<QWidget>();
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        first_ = new QPushButton("first", content);
        second_ = new QPushButton("second", content);
        label_ = new QLabel("text", content);
        row->addWidget(first_);
        row->addWidget(second_);
        row->addWidget(label_);
        // The scope gets the bloc as a raw pointer. The fixture owns the bloc and has to keep it
        // until the scope is gone.
        scope_ = new SettingsScope(bloc_.get(), content, window_.get());
        auto* layout = new QHBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scope_);
        // Wide enough for the desktop tier, which the density test relies on for its first value.
        window_->resize(1400, 950);
        window_->show();
    }

    void TearDown() override {
        // The window takes the scope with it while the bloc still exists.
        window_.reset();
        // The direction belongs to the whole application, so the Arabic test would otherwise leave
        // later tests mirrored.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Runs a setter and returns when its effects can be read. The posted event has to be delivered
    // first, because the bloc is still idle straight after the action and the wait would end at
    // once. The final processEvents() lets pending layout and style updates reach the widgets.
    void change(const std::function<void()>& action) {
        action();
        QCoreApplication::sendPostedEvents();  // an added event is handled after the current step
        ASSERT_TRUE(waitUntil([&] { return isIdle(*bloc_); }));
        QApplication::processEvents();
    }

    QTemporaryDir dir_;
    std::shared_ptr<PreferencesStore> store_;
    std::unique_ptr<SettingsBloc> bloc_;
    std::unique_ptr<QWidget> window_;
    SettingsScope* scope_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* second_ = nullptr;
    QLabel* label_ = nullptr;
};

// A child closing with its scope (a page clearing its fields as it goes) still finds the scope's
// theme holder whole.
TEST(SettingsScopeTeardownTest, ChildrenCloseWhileTheThemeHolderIsWhole) {
    struct Closing : QWidget {
        using QWidget::QWidget;
        // While an object is being destroyed its runtime type shrinks to the base class whose
        // destructor is running, so the cast gives null if the holder's own part has already gone.
        // Going through QObject makes this a check of the runtime type.
        ~Closing() override {
            *holderWhole = dynamic_cast<KitThemeHolder*>(static_cast<QObject*>(KitThemeHolder::maybeOf(this))) != nullptr;
        }
        // Points to a flag outside the widget, since the widget no longer exists when the result
        // is read.
        bool* holderWhole = nullptr;
    };
    // Starts as false, so a child that is never destroyed or finds no holder fails the test as
    // well.
    bool holderWhole = false;
    auto* scope = new SettingsScope(nullptr, nullptr, nullptr);
    (new Closing(scope))->holderWhole = &holderWhole;
    delete scope;
    EXPECT_TRUE(holderWhole);
}

TEST_F(SettingsScopeTest, ArabicMirrorsTheWindowAndUsesAlmarai) {
    change([&] { scope_->setLocale(QLocale("ar")); });
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label_->layoutDirection(), Qt::RightToLeft);
    // Positions are compared in window coordinates: the button added first lies to the right of
    // the second once the row is mirrored.
    EXPECT_GT(first_->mapTo(window_.get(), QPoint()).x(), second_->mapTo(window_.get(), QPoint()).x());
    EXPECT_EQ(label_->font().families().value(0), "Almarai");
    // families() is what was asked for, while QFontInfo tells which font was really matched. This
    // line fails if Almarai is not available to the application.
    EXPECT_EQ(QFontInfo(label_->font()).family(), "Almarai");
    EXPECT_TRUE(ctx::isAr(label_));
    EXPECT_EQ(ctx::locale(label_), "ar");
    EXPECT_EQ(store_->value("settings.locale"), PreferenceValue(QString("ar")));
    EXPECT_FALSE(ctx::loc(label_).isEnglish());
    EXPECT_EQ(ctx::tr2(label_, "Save", "حفظ"), "حفظ");

    // Going back in the same window shows that the mirroring and the font are undone, not just set
    // once.
    change([&] { scope_->setLocale(QLocale("en")); });
    EXPECT_EQ(label_->layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(first_->mapTo(window_.get(), QPoint()).x(), second_->mapTo(window_.get(), QPoint()).x());
    EXPECT_EQ(QFontInfo(label_->font()).family(), "Poppins");
}

TEST_F(SettingsScopeTest, ChoosingDarkStoresTheThemeKeysAndSurvivesARestart) {
    EXPECT_FALSE(scope_->isDark());
    change([&] { scope_->setThemeMode(ThemeMode::dark); });
    EXPECT_EQ(store_->value("theme.mode"), PreferenceValue(QString("ThemeMode.dark")));
    EXPECT_EQ(store_->value("theme.seed_color"), PreferenceValue(qint64(4280877311)));
    EXPECT_EQ(store_->value("theme.density"), PreferenceValue(QString("comfortable")));
    EXPECT_TRUE(scope_->isDark());
    EXPECT_TRUE(ctx::isDark(label_));
    EXPECT_EQ(label_->palette().color(QPalette::WindowText), scope_->themeData().colorScheme.onSurface);

    auto reopened = await(PreferencesStore::open(Clock::system(), dir_.filePath("preferences.json")));
    auto restarted = await(CompositionRoot::initSettingsBloc(reopened));
    // This scope has its own bloc and a newly opened store, so its dark mode can only have come
    // from the file.
    SettingsScope again(restarted.get(), nullptr, nullptr, SettingsScope::Options{.applyToApplication = false});
    EXPECT_EQ(again.theme().mode, ThemeMode::dark);
    EXPECT_TRUE(again.themeData().isDark());
}

TEST_F(SettingsScopeTest, SwitchThemeFromSystemGoesToLight) {
    EXPECT_EQ(scope_->theme(), AppTheme::defaults());
    // The first switch leaves system for light, although light is already what shows. Only the
    // second one gives dark.
    change([&] { scope_->switchTheme(); });
    EXPECT_EQ(scope_->theme().mode, ThemeMode::light);
    change([&] { scope_->switchTheme(); });
    EXPECT_EQ(scope_->theme().mode, ThemeMode::dark);
}

TEST_F(SettingsScopeTest, ThemeSubscribersHearEveryStateLocaleSubscribersOnlyLanguageChanges) {
    int themeSignals = 0;
    int localeSignals = 0;
    QObject::connect(&SettingsScope::themeOf(label_), &SettingsScope::themeChanged, [&] { ++themeSignals; });
    QObject::connect(&SettingsScope::localeOf(label_), &SettingsScope::localeChanged, [&] { ++localeSignals; });
    change([&] { scope_->setThemeMode(ThemeMode::dark); });
    EXPECT_EQ(themeSignals, 2);  // processing, then idle
    EXPECT_EQ(localeSignals, 0);
    change([&] { scope_->setLocale(QLocale("ar")); });
    EXPECT_EQ(localeSignals, 1);
    // Only the language counts: ar to ar_SA sends no locale signal, but its processing and idle
    // states still reach the theme subscribers. Three changes with two states each give the six
    // theme signals below.
    change([&] { scope_->setLocale(QLocale("ar_SA")); });  // the same language again
    EXPECT_EQ(localeSignals, 1);
    EXPECT_EQ(themeSignals, 6);
}

TEST_F(SettingsScopeTest, DefaultLocaleWithoutAStoredOneAndOutOfScopeLookups) {
    EXPECT_FALSE(localeOf(bloc_->state()).has_value());
    // Compared by language code, so a different territory in the default locale does not matter.
    EXPECT_EQ(localeLanguageCode(scope_->locale()), localeLanguageCode(Localization::computeDefaultLocale()));
    // Has no parent, so there is no scope above it: maybeOf() answers with null and of() throws.
    QWidget outside;
    EXPECT_EQ(SettingsScope::maybeOf(&outside), nullptr);
    try {
        SettingsScope::of(&outside);
        FAIL();
    } catch (const ScopeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Out of scope, not found inherited model a SettingsScope of the exact type"));
        EXPECT_TRUE(QString(e.what()).startsWith("out_of_scope: "));
    }
}

TEST_F(SettingsScopeTest, DensityFollowsThePreferenceAndTheWindowTier) {
    EXPECT_EQ(ctx::density(label_).cardPadding.left(), 28);  // desktop, comfortable
    change([&] { scope_->setDensity(DensityPreference::compact); });
    EXPECT_EQ(store_->value("theme.density"), PreferenceValue(QString("compact")));
    EXPECT_DOUBLE_EQ(ctx::density(label_).cardPadding.left(), 16);
    // The preference stays compact and only the device class changes. The left padding goes from
    // 16 to 12.8, which is 0.8 of it.
    window_->resize(800, 900);  // a tablet-wide window
    QApplication::processEvents();
    EXPECT_EQ(scope_->themeData().inputs.deviceClass, DeviceClass::tablet);
    EXPECT_DOUBLE_EQ(ctx::density(label_).cardPadding.left(), 12.8);
}

TEST_F(SettingsScopeTest, SameSettingsReuseTheCachedTheme) {
    // Pointers are compared, not contents, so an equal theme built again would fail. This one was
    // made in system mode, yet choosing light explicitly gives the same object.
    const auto light = scope_->themeDataPtr();
    change([&] { scope_->setThemeMode(ThemeMode::dark); });
    const auto dark = scope_->themeDataPtr();
    change([&] { scope_->setThemeMode(ThemeMode::light); });
    EXPECT_EQ(scope_->themeDataPtr(), light);
    change([&] { scope_->setThemeMode(ThemeMode::dark); });
    EXPECT_EQ(scope_->themeDataPtr(), dark);
}

TEST_F(SettingsScopeTest, AThemeChangeWhileShownFadesTheOldLookOutIn240msUnlessMotionIsReduced) {
    // Counts the fade widgets by object name, at any depth below the scope.
    auto fades = [&] { return scope_->findChildren<QWidget*>(QStringLiteral("themeChangeFade")).size(); };
    EXPECT_EQ(fades(), 0);  // the first theme is applied at once
    {
        // The block ends this guard before the one that allows motion is made.
        ReduceMotionGuard reduced(true);
        change([&] { scope_->setThemeMode(ThemeMode::dark); });
        EXPECT_EQ(fades(), 0);
    }
    ReduceMotionGuard motion(false);
    change([&] { scope_->setThemeMode(ThemeMode::light); });
    // One fade for two states: processing still carries the old theme, so only idle changes the
    // look. Asserted because the widget is used next.
    ASSERT_EQ(fades(), 1);
    QWidget* fade = scope_->findChild<QWidget*>(QStringLiteral("themeChangeFade"));
    EXPECT_EQ(fade->geometry(), scope_->rect());
    // Clicks pass through to the widgets below while the old look fades.
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(SettingsScope::kThemeChangeDuration, std::chrono::milliseconds(240));
    // The fade widget is gone after this wait, so the pointer above must not be used any more.
    EXPECT_TRUE(waitUntil([&] { return fades() == 0; }));  // gone once faded
    // Settings that give the same theme do not fade.
    change([&] { scope_->setDensity(scope_->theme().density); });
    EXPECT_EQ(fades(), 0);
}

TEST_F(SettingsScopeTest, TextSizesFollowTheClampedPlatformScale) {
    // Worked out from the running platform, so the test holds whatever text scale the machine
    // uses.
    const double factor = TextScale::of(scope_).clamp(TextScale::platformFactor());
    EXPECT_DOUBLE_EQ(scope_->themeData().inputs.textScale, factor);
    // The two themes differ in the text scale alone, so any difference in size comes from it: a
    // size of 14 would become 16.8.
    ThemeInputs inputs = scope_->themeData().inputs;
    inputs.textScale = 1.0;
    const auto plain = buildTheme(inputs);
    inputs.textScale = 1.2;
    const auto larger = buildTheme(inputs);
    EXPECT_DOUBLE_EQ(larger->textTheme[TextRole::bodyMedium].size, plain->textTheme[TextRole::bodyMedium].size * 1.2);
    EXPECT_DOUBLE_EQ(larger->textTheme[TextRole::titleLarge].size, plain->textTheme[TextRole::titleLarge].size * 1.2);
}

}  // namespace
