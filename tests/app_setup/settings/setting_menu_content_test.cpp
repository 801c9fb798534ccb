#include "app_setup/settings/setting_menu_content.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_host.h"

namespace {

AppSessionSnapshotPtr snapshotIn(DeviceMode mode) {
    auto s = std::make_shared<AppSessionSnapshot>();
    s->deviceMode = mode;
    s->user.name = QStringLiteral("Sara Ahmed");
    LocationEntity location;
    location.nameEn = QStringLiteral("Riyadh Branch");
    location.nameAr = QStringLiteral("فرع الرياض");
    s->location = location;
    return s;
}

// A screen in the themed window that opens the menu, with the chrome's session hook.
struct MenuScreen {
    explicit MenuScreen(ThemedWindow& w, DeviceMode mode) {
        opener = new QWidget;
        auto* layout = new QVBoxLayout(opener);
        layout->setContentsMargins(0, 0, 0, 0);
        w.scope().setChild(opener);
        hooks = new ChromeHooks(opener);
        const AppSessionSnapshotPtr snapshot = snapshotIn(mode);
        hooks->snapshot = [snapshot] { return snapshot; };
        hooks->settingMenuContent = [](QWidget* at, const SettingModalOptions&) -> QWidget* { return new SettingMenuContent(at); };
        hooks->provideOn(opener);
        w.window().show();
        QCoreApplication::processEvents();
        menu = new SettingMenuContent(opener);
        menu->setFixedWidth(380);
        layout->addWidget(menu, 0, Qt::AlignTop | Qt::AlignHCenter);
        w.window().resize(1200, 700);
        w.window().show();
        QCoreApplication::processEvents();
    }
    QWidget* opener;
    ChromeHooks* hooks;
    SettingMenuContent* menu;
};

// The signed-in location and its role as the tenant names them, the build's version, and the
// language pills, each in its own language.
const QStringList kMenuDataTexts{QStringLiteral("Location"),
                                 QStringLiteral("v") + QStringLiteral(VANTO_VERSION), QStringLiteral("en"), QStringLiteral("ع")};

TEST(SettingMenuContentTest, GalleryInBothLanguagesAndThemesForAStoreDevice) {
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow window(c);
        ASSERT_TRUE(window.ready());
        MenuScreen screen(window, DeviceMode::store);
        EXPECT_NE(screen.menu->findChild<QWidget*>(QStringLiteral("adminRow")), nullptr) << c.language;
        EXPECT_EQ(screen.menu->findChild<QWidget*>(QStringLiteral("logOutButton")), nullptr) << c.language;
        auto* admin = screen.menu->findChild<QPushButton*>(QStringLiteral("adminRowAction"));
        ASSERT_NE(admin, nullptr);
        EXPECT_EQ(admin->text(), c.arabic() ? QStringLiteral("فتح") : QStringLiteral("Open"));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto* version = screen.menu->findChild<QLabel*>(QStringLiteral("updateRowSubtitle"));
            return version && version->text() == QStringLiteral("v") + QStringLiteral(VANTO_VERSION);
        }, 2000));
        EXPECT_EQ(screen.menu->findChild<QLabel*>(QStringLiteral("printerRowSubtitle"))->text(),
                  c.arabic() ? QStringLiteral("غير متصل") : QStringLiteral("Not connected"));
        // The pill of the theme in effect is selected.
        SCOPED_TRACE(std::string(c.language) + (c.dark ? " dark " : " light ") + themeModeName(window.scope().theme().mode).toStdString());
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked(),
                  window.scope().theme().mode != ThemeMode::light);
        if (c.dark) {
            EXPECT_TRUE(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked());
        }
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("languageArabic"))->isChecked(), c.arabic());
        window.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("setting_menu")));
        EXPECT_EQ(test_support::galleryProblems(*screen.menu, c.picture(kMenuDataTexts, {{QStringLiteral("Riyadh Branch"), QStringLiteral("فرع الرياض")}})).join(QStringLiteral("\n")).toStdString(), "");
    }
}

TEST(SettingMenuContentTest, ForTheSystemThemeThePillShowsTheThemeInEffect) {
    for (const bool platformDark : {false, true}) {
        PrefersDarkGuard platform(platformDark);
        ThemedWindow window({false, "en"});
        ASSERT_TRUE(window.ready());
        window.scope().setThemeMode(ThemeMode::system);
        ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().theme().mode == ThemeMode::system; }));
        MenuScreen screen(window, DeviceMode::store);
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked(), platformDark);
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeLight"))->isChecked(), !platformDark);
    }
}

TEST(SettingMenuContentTest, RowsAndSignOutFollowTheDeviceMode) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    struct Case {
        DeviceMode mode;
        bool admin;
        bool logOut;
    };
    for (const Case c : {Case{DeviceMode::personal, false, true}, Case{DeviceMode::locationPersonal, false, true},
                         Case{DeviceMode::unClaimed, false, false}, Case{DeviceMode::store, true, false}}) {
        MenuScreen screen(window, c.mode);
        EXPECT_EQ(screen.menu->findChild<QWidget*>(QStringLiteral("adminRow")) != nullptr, c.admin) << int(c.mode);
        EXPECT_EQ(screen.menu->findChild<QWidget*>(QStringLiteral("logOutButton")) != nullptr, c.logOut) << int(c.mode);
    }
}

TEST(SettingMenuContentTest, ArabicPillSwitchesTheLanguageAndReopensTheMenuRightToLeft) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    MenuScreen screen(window, DeviceMode::store);
    screen.menu->findChild<QPushButton*>(QStringLiteral("languageEnglish"))->click();  // already English
    QCoreApplication::processEvents();
    EXPECT_EQ(window.scope().languageCode(), QStringLiteral("en"));

    screen.menu->findChild<QPushButton*>(QStringLiteral("languageArabic"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.scope().languageCode() == QStringLiteral("ar"); }, 3000));
    SettingMenuContent* reopened = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (auto* m : window.window().findChildren<SettingMenuContent*>())
            if (m != screen.menu && m->isVisible()) reopened = m;
        return reopened != nullptr;
    }, 3000));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->layoutDirection(), Qt::RightToLeft);
    EXPECT_NE(reopened->findChild<QWidget*>(QStringLiteral("adminRow")), nullptr);
    window.window().grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/setting_menu_reopened_ar.png"));
    if (ModalHost* host = ModalHost::maybeOf(reopened)) host->pop();
}

// A page's own menu (the cashier's) stays its own over a language switch, its entries in the
// new language: before, it came back as the app's menu with the old entries gone.
TEST(SettingMenuContentTest, APagesOwnMenuReopensWithItsEntriesInTheNewLanguage) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    MenuScreen screen(window, DeviceMode::store);
    screen.hooks->settingMenuContent = [](QWidget* at, const SettingModalOptions& o) -> QWidget* {
        return new SettingMenuContent(at, o);
    };
    QWidget* opener = screen.opener;
    auto entries = [opener] {
        SettingOptionConfig close;
        close.icon = QStringLiteral("logout");
        close.title = ctx::tr2(opener, QStringLiteral("Close Session"), QStringLiteral("إغلاق الجلسة"));
        close.actionLabel = ctx::tr2(opener, QStringLiteral("Close"), QStringLiteral("إغلاق"));
        SettingModalOptions o;
        o.profile = SettingProfileConfig{ctx::tr2(opener, QStringLiteral("Cashier"), QStringLiteral("كاشير")), {}, {}};
        o.options = std::vector<SettingOptionConfig>{close};
        return o;
    };
    SettingModalOptions first = entries();
    first.rebuild = entries;
    detached([](QPointer<QWidget> at, SettingModalOptions o) -> QCoro::Task<> {
        if (at) co_await SettingModal::show(at, std::move(o));
    }(QPointer<QWidget>(opener), first));
    SettingMenuContent* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto* m : window.window().findChildren<SettingMenuContent*>())
            if (m != screen.menu && m->isVisible()) shown = m;
        return shown != nullptr;
    }, 3000));
    shown->findChild<QPushButton*>(QStringLiteral("languageArabic"))->click();
    QPointer<SettingMenuContent> old(shown);
    SettingMenuContent* reopened = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (auto* m : window.window().findChildren<SettingMenuContent*>())
            if (m != screen.menu && m != old.data() && m->isVisible()) reopened = m;
        return reopened != nullptr;
    }, 3000));
    ASSERT_NE(reopened, nullptr);
    QStringList texts;
    for (const QLabel* label : reopened->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("إغلاق الجلسة"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Close Session")));
    if (ModalHost* host = ModalHost::maybeOf(reopened)) host->pop();
}

}  // namespace
