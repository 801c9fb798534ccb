#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app_setup/initialization/composition_root.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"

// One theme in one language: the cases a gallery renders.
struct GalleryCase {
    bool dark;
    const char* language;
    bool arabic() const { return QString::fromLatin1(language) == QStringLiteral("ar"); }
    // What the picture checks need to know of the case; `data` lists the texts shown as sent.
    test_support::PictureCase picture(QStringList data = {}, QList<test_support::BilingualName> names = {}) const {
        return {arabic(), dark, std::move(data), std::move(names)};
    }
    // "<stem>_<light|dark>_<language>.png" under the test artifacts folder.
    QString artifactPath(const QString& artifacts, const QString& stem) const {
        QDir().mkpath(artifacts);
        return QStringLiteral("%1/%2_%3_%4.png").arg(artifacts, stem, dark ? "dark" : "light", language);
    }
};

inline std::vector<GalleryCase> allGalleryCases() {
    return {{false, "en"}, {false, "ar"}, {true, "en"}, {true, "ar"}};
}

// A live switch from one case to another language and theme.
struct LiveSwitch {
    GalleryCase from;
    GalleryCase to;
    std::string describe() const {
        return std::string(from.language) + (from.dark ? " dark" : " light") + " to " + to.language + (to.dark ? " dark" : " light");
    }
};

// Each language switch and each theme switch, one way and back.
inline std::vector<LiveSwitch> liveSwitchCases() {
    return {{{false, "en"}, {false, "ar"}}, {{true, "ar"}, {true, "en"}}, {{false, "en"}, {true, "en"}}, {{true, "ar"}, {false, "ar"}}};
}

// A window whose root is a SettingsScope showing the case's theme and language, over a
// preferences file of its own. The application's palette, font and direction, which the scope
// sets, are put back when it ends.
class ThemedWindow {
public:
    explicit ThemedWindow(const GalleryCase& c) {
        store_ = test_support::await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("preferences.json"))));
        bloc_ = test_support::await(CompositionRoot::initSettingsBloc(store_));
        scope_ = new SettingsScope(bloc_.get(), nullptr, &window_);
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scope_);
        const AppTheme theme = AppTheme::defaults().copyWith(c.dark ? ThemeMode::dark : ThemeMode::light);
        bloc_->add(SettingsUpdateTheme{theme});
        bloc_->add(SettingsUpdateLocale{QLocale(QString::fromLatin1(c.language))});
        QCoreApplication::sendPostedEvents();  // added events are handled after the current step
        // Ready once both writes have ended (the theme's idle state comes after its last write),
        // so a window closed soon after leaves no write running into its freed store.
        ready_ = test_support::waitUntil([&] {
            const auto* idle = std::get_if<SettingsIdle>(&bloc_->state());
            return idle && idle->appTheme == theme && scope_->languageCode() == c.language && scope_->isDark() == c.dark;
        });
    }

    bool ready() const { return ready_; }
    QWidget& window() { return window_; }
    SettingsScope& scope() { return *scope_; }
    // Switches the language live, as the settings do.
    bool switchLanguage(const char* language) {
        bloc_->add(SettingsUpdateLocale{QLocale(QString::fromLatin1(language))});
        return test_support::waitUntil([&] { return scope_->languageCode() == language; });
    }
    // Switches to a language and a theme live, each only when it differs.
    bool switchTo(const char* language, bool dark) {
        if (scope_->languageCode() != language && !switchLanguage(language)) return false;
        return scope_->isDark() == dark || switchTheme(dark);
    }
    // Switches the theme live, as the settings do.
    bool switchTheme(bool dark) {
        const AppTheme theme = AppTheme::defaults().copyWith(dark ? ThemeMode::dark : ThemeMode::light);
        bloc_->add(SettingsUpdateTheme{theme});
        return test_support::waitUntil([&] {
            const auto* idle = std::get_if<SettingsIdle>(&bloc_->state());
            return idle && idle->appTheme == theme && scope_->isDark() == dark;
        });
    }

private:
    ApplicationLookGuard look_;
    QTemporaryDir dir_;
    std::shared_ptr<PreferencesStore> store_;
    std::unique_ptr<SettingsBloc> bloc_;
    QWidget window_;
    SettingsScope* scope_ = nullptr;
    bool ready_ = false;
};
