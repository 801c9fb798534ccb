/*
 * Drives the settings bloc over a preferences file in a temporary folder and checks both what
 * reaches the file and what a later bloc reads back from it. Each load() opens the store again on
 * the same path, so a second load() plays the part of a restart. Events are handled later on the
 * event loop, so tests add one and run the loop until the state shows the expected step. Some
 * tests skip the bloc and read through ThemeDataSourceLocal, and the last one checks only the text
 * forms.
 */
#include "app_setup/settings/settings_bloc.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app_setup/initialization/composition_root.h"
#include "app_setup/settings/locale_data_source_local.h"
#include "app_setup/settings/theme_data_source_local.h"
#include "core/cache/preferences_dao.h"
#include "core/services/logging/logger_logging.h"
#include "core/state/bloc_observer.h"
#include "support/await.h"
#include "support/log_capture.h"

namespace {

using test_support::await;

// Keeps the error texts in the order they arrive, so a test can compare the whole list and also
// notice an error reported twice.
class RecordingObserver final : public BlocObserver {
public:
    void onError(const BlocBase&, const QString& error) override { errors.append(error); }
    QStringList errors;
};

class SettingsTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("preferences.json")); }
    std::shared_ptr<PreferencesStore> open() { return await(PreferencesStore::open(Clock::system(), path())); }
    std::unique_ptr<SettingsBloc> load() { return await(CompositionRoot::initSettingsBloc(open())); }

    // Adds the event and runs the loop until its write has finished.
    static void addAndSettle(SettingsBloc& bloc, SettingsEvent event) {
        bloc.add(std::move(event));
        // Without this the state would still be the one from before the event, and the wait below
        // would end at once, before any write had begun.
        QCoreApplication::sendPostedEvents();  // an added event is handled after the current step
        // Waits for "not processing" rather than for idle, so a failed write, which ends in
        // SettingsError, ends the wait too. A failed assertion here returns only from this helper;
        // the calling test goes on.
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return !std::holds_alternative<SettingsProcessing>(bloc.state()); }));
    }

    // Googletest builds a new fixture for each test and the folder is deleted with it, so no test
    // sees another's preferences file.
    QTemporaryDir dir_;
};

TEST_F(SettingsTest, AFirstRunHasNoStoredThemeOrLocale) {
    auto bloc = load();
    EXPECT_EQ(bloc->state(), SettingsState(SettingsIdle{}));
}

TEST_F(SettingsTest, ChoosingDarkWritesTheThreeKeysAndSurvivesARestart) {
    {
        // The inner block destroys the first bloc before the store is opened again, so the values
        // checked afterwards can only have come through the file.
        auto bloc = load();
        addAndSettle(*bloc, SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
        EXPECT_EQ(bloc->appTheme(), AppTheme::defaults().copyWith(ThemeMode::dark));
    }
    auto store = open();  // a new store over the same file
    EXPECT_EQ(store->value(QStringLiteral("theme.mode")), PreferenceValue(QStringLiteral("ThemeMode.dark")));
    // 4280877311 is 0xFF2900FF in decimal. It is above 2147483647, the largest signed 32-bit
    // value, hence the qint64.
    EXPECT_EQ(store->value(QStringLiteral("theme.seed_color")), PreferenceValue(qint64(4280877311)));
    EXPECT_EQ(store->value(QStringLiteral("theme.density")), PreferenceValue(QStringLiteral("comfortable")));
    auto restarted = await(CompositionRoot::initSettingsBloc(store));
    // The theme is spelled out instead of using defaults(), so this also pins the default seed
    // colour and density.
    EXPECT_EQ(restarted->state(),
              SettingsState(SettingsIdle{std::nullopt, AppTheme{ThemeMode::dark, 0xFF2900FF,
                                                                 DensityPreference::comfortable}}));
}

TEST_F(SettingsTest, ThemeAndLocaleComeBackAsTheyWereStored) {
    // Chosen and restored differ only in the first case, where the system mode comes back as
    // light.
    struct Case {
        AppTheme chosen;
        AppTheme restored;
    };
    // The seed colours 0x80123456 and 0x00000001 have an alpha other than FF, so they show that
    // all 32 bits are stored and that a tiny number is not taken for a missing one.
    const std::vector<Case> cases = {
        {AppTheme{ThemeMode::system, 0xFF2900FF, DensityPreference::comfortable},
         AppTheme{ThemeMode::light, 0xFF2900FF, DensityPreference::comfortable}},
        {AppTheme{ThemeMode::light, 0x80123456, DensityPreference::compact},
         AppTheme{ThemeMode::light, 0x80123456, DensityPreference::compact}},
        {AppTheme{ThemeMode::dark, 0x00000001, DensityPreference::spacious},
         AppTheme{ThemeMode::dark, 0x00000001, DensityPreference::spacious}},
    };
    // The cases share one file: from the second on, load() starts with the previous case's values,
    // and the new choice has to replace them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.describe().toStdString());
        {
            auto bloc = load();
            addAndSettle(*bloc, SettingsUpdateTheme{c.chosen});
            addAndSettle(*bloc, SettingsUpdateLocale{QLocale(QLocale::Arabic, QLocale::SaudiArabia)});
        }
        auto restarted = load();
        EXPECT_EQ(restarted->appTheme(), c.restored);
        // QLocale equality includes the territory, so this would fail if Saudi Arabia had been
        // kept.
        EXPECT_EQ(restarted->locale(), QLocale(QLocale::Arabic));  // the language only
        EXPECT_EQ(open()->value(QStringLiteral("settings.locale")), PreferenceValue(QStringLiteral("ar")));
    }
}

TEST_F(SettingsTest, AThemeNeedsBothTheModeAndTheSeedColour) {
    auto store = open();
    await(store->setString(QStringLiteral("theme.mode"), QStringLiteral("ThemeMode.dark")));
    // The data source reads through the same store the test writes to, so it sees each change
    // without being built again.
    ThemeDataSourceLocal themes(store);
    EXPECT_EQ(await(themes.getTheme()), std::nullopt);
    // The mode goes before the seed colour is written, so the two keys are never present together
    // and each half is tested alone.
    await(store->remove(QStringLiteral("theme.mode")));
    await(store->setInt(QStringLiteral("theme.seed_color"), 4280877311));
    EXPECT_EQ(await(themes.getTheme()), std::nullopt);
}

TEST_F(SettingsTest, AnAbsentOrUnknownDensityIsComfortable) {
    auto store = open();
    await(store->setString(QStringLiteral("theme.mode"), QStringLiteral("ThemeMode.dark")));
    // Mode and seed colour are both needed: without either, getTheme() gives nullopt and there
    // would be no theme to read a density from.
    await(store->setInt(QStringLiteral("theme.seed_color"), 4280877311));
    ThemeDataSourceLocal themes(store);
    EXPECT_EQ(await(themes.getTheme())->density, DensityPreference::comfortable);
    // "roomy" has the right type but is no known density. A value of the wrong type is a different
    // case, covered by the next test.
    await(store->setString(QStringLiteral("theme.density"), QStringLiteral("roomy")));
    EXPECT_EQ(await(themes.getTheme())->density, DensityPreference::comfortable);
    // A known name is read as itself, which shows that the two results above were a fallback and
    // not a constant.
    await(store->setString(QStringLiteral("theme.density"), QStringLiteral("spacious")));
    EXPECT_EQ(await(themes.getTheme())->density, DensityPreference::spacious);
}

// A value that cannot be read must not stop the start: it counts as absent, is removed, and warns.
TEST_F(SettingsTest, AnUnreadableSettingIsDroppedWithAWarningAndTheStartGoesOn) {
    // Each case damages one key of a good dark theme. The key must be named in the warning and be
    // gone from the file, and theme is what may still be restored.
    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(PreferencesStore&)> damage;
        QString removedKey;
        std::optional<AppTheme> theme;
    };
    // A damaged density or locale costs only itself, so the dark theme remains with the
    // comfortable density. A damaged mode or seed colour costs the whole theme.
    const AppTheme darkDefaults = AppTheme::defaults().copyWith(ThemeMode::dark);
    const std::vector<Case> cases = {
        {"undecodable mode",
         [](PreferencesStore& s) { return s.setString(QStringLiteral("theme.mode"), QStringLiteral("ThemeMode.dim")); },
         QStringLiteral("theme.mode"), std::nullopt},
        {"mode stored as a number",
         [](PreferencesStore& s) { return s.setInt(QStringLiteral("theme.mode"), 2); },
         QStringLiteral("theme.mode"), std::nullopt},
        {"seed colour stored as text",
         [](PreferencesStore& s) { return s.setString(QStringLiteral("theme.seed_color"), QStringLiteral("red")); },
         QStringLiteral("theme.seed_color"), std::nullopt},
        {"density stored as a flag",
         [](PreferencesStore& s) { return s.setBool(QStringLiteral("theme.density"), true); },
         QStringLiteral("theme.density"), darkDefaults},
        {"locale stored as a list",
         [](PreferencesStore& s) { return s.setStringList(QStringLiteral("settings.locale"), {QStringLiteral("ar")}); },
         QStringLiteral("settings.locale"), darkDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a file, so that nothing written in the case before can affect
        // it.
        QFile::remove(path());
        {
            auto store = open();
            await(store->setString(QStringLiteral("theme.mode"), QStringLiteral("ThemeMode.dark")));
            await(store->setInt(QStringLiteral("theme.seed_color"), 4280877311));
            await(c.damage(*store));
        }
        // Created after the damage is written and before the load, so the single line expected
        // below belongs to the load.
        WarningLog log;
        auto bloc = load();
        EXPECT_EQ(bloc->appTheme(), c.theme);
        EXPECT_EQ(bloc->locale(), std::nullopt);
        // Asserted rather than expected, because the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].contains(c.removedKey));
        EXPECT_FALSE(open()->contains(c.removedKey));  // removed from the file too
    }
}

TEST_F(SettingsTest, EachChangeGoesThroughProcessingToIdle) {
    auto bloc = load();
    std::vector<SettingsState> seen;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { seen.push_back(bloc->state()); });
    const AppTheme dark = AppTheme::defaults().copyWith(ThemeMode::dark);
    bloc->add(SettingsUpdateTheme{dark});
    bloc->add(SettingsUpdateTheme{dark.copyWith(ThemeMode::light)});  // waits for the first
    // Two events with a processing and an idle state each make four states.
    ASSERT_TRUE(test_support::waitUntil([&] { return seen.size() == 4; }));
    const AppTheme light = dark.copyWith(ThemeMode::light);
    // Processing carries the values from before the change: none for the first event, the dark
    // theme for the second. The new theme appears only with idle.
    EXPECT_EQ(seen, (std::vector<SettingsState>{SettingsProcessing{std::nullopt, std::nullopt},
                                                SettingsIdle{std::nullopt, dark}, SettingsProcessing{std::nullopt, dark},
                                                SettingsIdle{std::nullopt, light}}));
}

TEST_F(SettingsTest, AThemeChangeFinishesItsWritesWhenTheBlocGoesFirst) {
    auto bloc = load();
    bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
    // The bloc is destroyed only once it has begun to handle the event, so a write is under way at
    // that moment.
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<SettingsProcessing>(bloc->state()); }));
    bloc.reset();  // the first of the three writes is still running
    // Gives an empty text while the file cannot be opened, for example before it exists, so the
    // wait below simply tries again.
    auto fileText = [this] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Two different keys are looked for, so a sequence that stopped after its first write would
    // fail here.
    ASSERT_TRUE(test_support::waitUntil([&] { return fileText().contains(QStringLiteral("theme.density")); }));
    EXPECT_TRUE(fileText().contains(QStringLiteral("ThemeMode.dark")));
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldValuesAndIsReported) {
    // An ordinary file cannot contain another file, so the write fails whatever rights the test
    // runs with.
    QFile blocker(dir_.filePath(QStringLiteral("blocked")));  // a file where the store's folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto store = await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("blocked/preferences.json"))));
    auto observer = std::make_shared<RecordingObserver>();
    // Set before the bloc is built and cleared after the event has settled, so later tests do not
    // report to it. The local pointer keeps the recorded errors readable.
    BlocObserver::setGlobal(observer);
    auto bloc = await(CompositionRoot::initSettingsBloc(store));
    addAndSettle(*bloc, SettingsUpdateLocale{QLocale(QLocale::English)});
    BlocObserver::setGlobal(nullptr);
    const auto* error = std::get_if<SettingsError>(&bloc->state());
    ASSERT_NE(error, nullptr);
    // The locale is still the absent one from before, not the English that could not be saved.
    EXPECT_EQ(error->locale, std::nullopt);
    EXPECT_EQ(error->cause.en, QStringLiteral("The setting settings.locale could not be saved"));
    EXPECT_EQ(error->cause.ar, QStringLiteral("تعذّر حفظ الإعدادات"));
    EXPECT_EQ(observer->errors, QStringList{error->cause.en});
}

TEST_F(SettingsTest, TextFormsNameTheKindAndFields) {
    const AppTheme dark = AppTheme::defaults().copyWith(ThemeMode::dark);
    EXPECT_EQ(describe(SettingsEvent(SettingsUpdateLocale{QLocale(QLocale::Arabic)})),
              QStringLiteral("SettingsEvent.updateLocale(locale: ar)"));
    // The seed colour prints as lower-case hexadecimal, though the file stores it as a decimal
    // number.
    EXPECT_EQ(describe(SettingsEvent(SettingsUpdateTheme{dark})),
              QStringLiteral("SettingsEvent.updateTheme(appTheme: AppTheme(mode: dark, seedColor: 0xff2900ff, "
                             "density: comfortable))"));
    EXPECT_EQ(describe(SettingsState(SettingsIdle{QLocale(QLocale::English), std::nullopt})),
              QStringLiteral("SettingsState.idle(locale: en, appTheme: null)"));
    const Failure diskFull = Failure::of(QStringLiteral("disk full"), QStringLiteral("القرص ممتلئ"));
    // An absent locale prints as null, while an empty failure message leaves nothing after
    // "message: ".
    EXPECT_EQ(describe(SettingsState(SettingsError{diskFull, std::nullopt, dark})),
              QStringLiteral("SettingsState.error(cause: Failure(exception: {en: disk full, ar: القرص ممتلئ},message: "
                             "), locale: null, appTheme: AppTheme(mode: dark, "
                             "seedColor: 0xff2900ff, density: comfortable))"));
}

}  // namespace
