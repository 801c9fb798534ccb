/*
 * Drives the settings menu by clicking its buttons in themed windows, and reads the outcome from
 * texts, checked states, style sheets, geometry and pixels. MenuScreen fills a window with an
 * opener, the chrome hooks and one menu held in the page; openMenu shows a further menu in the
 * modal, built by the hook's settingMenuContent. Both menus can be in the window at once, so
 * searches for the modal's are given the page's as one to pass over. A language switch replaces
 * the menu and a theme switch restyles it in place, so tests hold QPointers where a widget may be
 * deleted meanwhile.
 */
#include "app_setup/settings/setting_menu_content.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/services/printing/printer_config_datasource.h"
#include "core/services/printing/print_platform.h"
#include "core/state/scope.h"
#include "features/landing/application/printer_config_controller.h"
#include "features/landing/view/widgets/printer_config_modal.h"
#include "features/point_of_sale/data/services/thermal_printer_service_impl.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/icon_text_columns.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace std::chrono_literals;

namespace {

// The user and the branch are the same for every mode, so two menus can differ only through the
// device mode. The branch names are repeated in the gallery test's call to picture; change them
// together.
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
    // The hooks are provided on the opener before the menu is built on it, so a lookup made while
    // the menu is being constructed can already find them.
    explicit MenuScreen(ThemedWindow& w, DeviceMode mode) {
        opener = new QWidget;
        auto* layout = new QVBoxLayout(opener);
        layout->setContentsMargins(0, 0, 0, 0);
        w.scope().setChild(opener);
        hooks = new ChromeHooks(opener);
        const AppSessionSnapshotPtr snapshot = snapshotIn(mode);
        // The lambda shares ownership of the snapshot, so the session data lives as long as the
        // hook does and each call returns the same object.
        hooks->snapshot = [snapshot] { return snapshot; };
        // Drops the options it is given. A test that passes a profile, rows or services puts its
        // own builder here before it opens the modal.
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
    // The struct frees none of these: the hooks and the menu are built on the opener, and the
    // opener is handed to the window's scope. The pointers are of use only while those widgets
    // live.
    QWidget* opener;
    ChromeHooks* hooks;
    SettingMenuContent* menu;
};

// The build's version and the language pills, each in its own language.
const QStringList kMenuDataTexts{QStringLiteral("v") + QStringLiteral(VANTO_VERSION), QStringLiteral("en"), QStringLiteral("ع")};

// KitText has no meta-object of its own: found by name.
KitText* kitText(const QWidget* in, const char* name) {
    // Null both when no child has the name and when the child is another kind of widget, so a
    // caller that dereferences the result at once relies on the row being there.
    return dynamic_cast<KitText*>(in->findChild<QWidget*>(QString::fromLatin1(name)));
}

// The menu shown in the window other than `before`, its route at rest; none when none shows.
SettingMenuContent* shownMenu(ThemedWindow& w, const QList<SettingMenuContent*>& before) {
    SettingMenuContent* shown = nullptr;
    // The menu need not be there when the call that opens it returns, so the search is repeated
    // until a visible one turns up. Should several match, the last one found wins.
    if (!test_support::waitUntil([&] {
            for (auto* m : w.window().findChildren<SettingMenuContent*>())
                if (!before.contains(m) && m->isVisible()) shown = m;
            return shown != nullptr;
        }))
        return nullptr;
    // Ends the opening transition at once, so that positions and pixels read next are the final
    // ones. A menu that is in no route is returned as it is.
    if (ModalRoute* route = ModalRoute::enclosing(shown)) route->finishTransition();
    return shown;
}

// Opens the settings modal from `opener` and returns the menu it shows (none other than `before`).
SettingMenuContent* openMenu(ThemedWindow& w, QWidget* opener, SettingModalOptions o = {},
                             const QList<SettingMenuContent*>& before = {}) {
    // The opener and the options are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object, which is gone after
    // this statement. The body would read freed memory at its next resumption.
    detached([](QPointer<QWidget> at, SettingModalOptions options) -> QCoro::Task<> {
        if (at) co_await SettingModal::show(at, std::move(options));
    }(QPointer<QWidget>(opener), std::move(o)));
    return shownMenu(w, before);
}

// Gives the colour as #AARRGGBB, alpha first, so opaque red becomes #ffff0000. The style sheet
// checks search for this exact text and would miss the same colour written as #ff0000.
QString css(const QColor& c) { return c.name(QColor::HexArgb); }

// A bar in the screen, as the landing's: a change of language or theme takes it away.
QWidget* barBuiltAnewOnAThemeChange(MenuScreen& screen) {
    auto* bar = new QWidget;
    screen.opener->layout()->addWidget(bar);
    bar->show();
    // The bar is also the context of the connection, so the lambda cannot run once the bar is
    // deleted. Hiding takes the bar off the screen at once, while deleteLater keeps the object
    // valid until control is back in the event loop, after the handlers of this signal have
    // returned.
    QObject::connect(KitThemeHolder::maybeOf(bar), &KitThemeHolder::changed, bar, [bar] {
        bar->hide();
        bar->deleteLater();
    });
    return bar;
}

// A store device has the admin row and no sign-out button. Each case also saves a picture, so the
// look can be compared by eye when a check fails.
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
        // The version may be filled in after the menu is built, so the text is waited for, and a
        // label not found yet counts as not ready.
        EXPECT_TRUE(test_support::waitUntil([&] {
            auto* version = kitText(screen.menu, "updateRowSubtitle");
            return version && version->text() == QStringLiteral("v") + QStringLiteral(VANTO_VERSION);
        }, 2s));
        EXPECT_EQ(kitText(screen.menu, "printerRowSubtitle")->text(),
                  c.arabic() ? QStringLiteral("غير متصل") : QStringLiteral("Not connected"));
        EXPECT_EQ(screen.menu->findChild<QLabel*>(QStringLiteral("profileSubtitle"))->text(), c.arabic() ? QStringLiteral("الموقع") : QStringLiteral("Location"));
        // The pill of the theme in effect is selected.
        SCOPED_TRACE(std::string(c.language) + (c.dark ? " dark " : " light ") + themeModeName(window.scope().theme().mode).toStdString());
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked(),
                  window.scope().theme().mode != ThemeMode::light);
        if (c.dark) {
            EXPECT_TRUE(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked());
        }
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("languageArabic"))->isChecked(), c.arabic());
        window.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("setting_menu")));
        // The problems are joined and compared with an empty string, so that a failure prints the
        // whole list, one problem on each line.
        EXPECT_EQ(test_support::galleryProblems(*screen.menu, c.picture(kMenuDataTexts, {{QStringLiteral("Riyadh Branch"), QStringLiteral("فرع الرياض")}})).join(QStringLiteral("\n")).toStdString(), "");
    }
}

// The start is the left in English and the right in Arabic, which is why the helper is told the
// direction. An empty answer means that it found no problem.
TEST(SettingMenuContentTest, TheThemePillsDrawTheirIconAtTheStartWithTheWordBesideIt) {
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow window(c);
        ASSERT_TRUE(window.ready());
        MenuScreen screen(window, DeviceMode::store);
        for (const char* name : {"themeLight", "themeDark"}) {
            auto* pill = screen.menu->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(pill, nullptr);
            EXPECT_EQ(test_support::iconBesideTextProblem(*pill, c.arabic()), "")
                << name << (c.dark ? " dark " : " light ") << c.language;
        }
    }
}

TEST(SettingMenuContentTest, ForTheSystemThemeThePillShowsTheThemeInEffect) {
    for (const bool platformDark : {false, true}) {
        // The platform's preference is set before the window exists, so no part of the window is
        // built under the other one.
        PrefersDarkGuard platform(platformDark);
        ThemedWindow window({false, "en"});
        ASSERT_TRUE(window.ready());
        // The window starts in the light theme, so with a dark platform the dark pill can be
        // checked only if the system mode really follows the platform.
        window.scope().setThemeMode(ThemeMode::system);
        // The menu is built only once the mode is in force, so the checks below are about its
        // first state and not about an update.
        ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().theme().mode == ThemeMode::system; }));
        MenuScreen screen(window, DeviceMode::store);
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->isChecked(), platformDark);
        EXPECT_EQ(screen.menu->findChild<QPushButton*>(QStringLiteral("themeLight"))->isChecked(), !platformDark);
    }
}

TEST(SettingMenuContentTest, RowsAndSignOutFollowTheDeviceMode) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    // What each mode should show. The admin row and the sign-out button exclude each other, and an
    // unclaimed device has neither.
    struct Case {
        DeviceMode mode;
        bool admin;
        bool logOut;
    };
    for (const Case c : {Case{DeviceMode::personal, false, true}, Case{DeviceMode::locationPersonal, false, true},
                         Case{DeviceMode::unClaimed, false, false}, Case{DeviceMode::store, true, false}}) {
        // The window is used again for every mode, with a new opener set as its child. The lookups
        // go through this screen's own menu, so a row left from an earlier mode cannot answer for
        // it.
        MenuScreen screen(window, c.mode);
        EXPECT_EQ(screen.menu->findChild<QWidget*>(QStringLiteral("adminRow")) != nullptr, c.admin) << int(c.mode);
        EXPECT_EQ(screen.menu->findChild<QWidget*>(QStringLiteral("logOutButton")) != nullptr, c.logOut) << int(c.mode);
    }
}

// The pill is clicked in the menu held in the page, yet a new menu is expected to open. Any
// visible menu other than the page's own counts as the reopened one.
TEST(SettingMenuContentTest, ArabicPillSwitchesTheLanguageAndReopensTheMenuRightToLeft) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    MenuScreen screen(window, DeviceMode::store);
    // Picking the language already in force must change nothing. This runs first, since after the
    // Arabic pill the English one would be a real switch.
    screen.menu->findChild<QPushButton*>(QStringLiteral("languageEnglish"))->click();  // already English
    QCoreApplication::processEvents();
    EXPECT_EQ(window.scope().languageCode(), QStringLiteral("en"));

    screen.menu->findChild<QPushButton*>(QStringLiteral("languageArabic"))->click();
    // The language is waited for on its own, so a failure tells whether the switch or the
    // reopening went wrong.
    EXPECT_TRUE(test_support::waitUntil([&] { return window.scope().languageCode() == QStringLiteral("ar"); }, 3s));
    SettingMenuContent* reopened = nullptr;
    EXPECT_TRUE(test_support::waitUntil([&] {
        for (auto* m : window.window().findChildren<SettingMenuContent*>())
            if (m != screen.menu && m->isVisible()) reopened = m;
        return reopened != nullptr;
    }, 3s));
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
    // Unlike MenuScreen's builder this one hands the options on, without which the page's profile
    // and rows would never reach the menu.
    screen.hooks->settingMenuContent = [](QWidget* at, const SettingModalOptions& o) -> QWidget* {
        return new SettingMenuContent(at, o);
    };
    QWidget* opener = screen.opener;
    // Looks its texts up anew at each call, in the language the opener has at that moment: called
    // now it gives Close Session, called after the switch the Arabic title.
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
    // The options in first hold finished English strings, which no later switch can translate. The
    // rebuild function is what lets the reopened menu ask for them again.
    first.rebuild = entries;
    SettingMenuContent* shown = openMenu(window, opener, first, {screen.menu});
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->findChild<QPushButton*>(QStringLiteral("languageArabic")), nullptr);
    // Taken before the click, because the switch may delete this menu. The pointer then reads as
    // null, and a null in the list passed to shownMenu matches no menu.
    QPointer<SettingMenuContent> old(shown);
    shown->findChild<QPushButton*>(QStringLiteral("languageArabic"))->click();
    SettingMenuContent* reopened = shownMenu(window, {screen.menu, old.data()});
    ASSERT_NE(reopened, nullptr);
    QStringList texts;
    for (const QLabel* label : reopened->findChildren<QLabel*>()) texts << label->text();
    // KitText cannot be asked for by type in findChildren, so every widget is tried with a cast.
    // Reading the QLabels alone would miss the texts it paints.
    for (const QWidget* w : reopened->findChildren<QWidget*>())
        if (const auto* painted = dynamic_cast<const KitText*>(w)) texts << painted->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("إغلاق الجلسة"))) << texts.join(QLatin1Char('|')).toStdString();
    // The new title alone would not prove the point: a menu that added the new rows beside the old
    // ones would show both.
    EXPECT_FALSE(texts.contains(QStringLiteral("Close Session")));
    if (ModalHost* host = ModalHost::maybeOf(reopened)) host->pop();
}

}  // namespace

namespace {

// Where a widget lies in the menu's own rectangle.
QRect inMenu(const QWidget* w, const QWidget* menu) { return QRect(w->mapTo(menu, QPoint(0, 0)), w->size()); }

}  // namespace

// The open menu, the floating panel and the bottom sheet, takes the theme picked from it at
// once: before, its texts, rows and pills kept the old colours (dark on dark, white pills)
// and the sheet its old background until it was opened again.
TEST(SettingMenuContentTest, AnOpenMenuTakesTheThemePickedFromItAtOnce) {
    struct Case {
        GalleryCase start;
        int width;
    };
    // Both looks are tried on each side of the 920 width at which the expected background changes
    // below: 1200 for the floating panel and 800 for the bottom sheet.
    for (const Case c : {Case{{false, "en"}, 1200}, Case{{true, "ar"}, 1200}, Case{{false, "en"}, 800}, Case{{true, "ar"}, 800}}) {
        SCOPED_TRACE(std::string(c.start.language) + (c.start.dark ? " dark " : " light ") + std::to_string(c.width));
        ReduceMotionGuard motion(true);  // the picture shows the new look, not the fade from the old
        ThemedWindow window(c.start);
        ASSERT_TRUE(window.ready());
        MenuScreen screen(window, DeviceMode::store);
        // The window gets its width before the menu opens, so the menu is shown for that width
        // from the start and not moved over from another.
        window.window().resize(c.width, 700);
        QCoreApplication::processEvents();
        QPointer<SettingMenuContent> menu = openMenu(window, screen.opener, {}, {screen.menu});
        ASSERT_NE(menu, nullptr);
        const char* picked = c.start.dark ? "themeLight" : "themeDark";
        // The pill that is left unpicked, not the one on the left side. Starting light, themeDark
        // is picked and themeLight is left.
        const char* left = c.start.dark ? "themeDark" : "themeLight";
        menu->findChild<QPushButton*>(QString::fromLatin1(picked))->click();
        ASSERT_TRUE(test_support::waitUntil([&] { return ctx::colorScheme(screen.opener).dark != c.start.dark; }));
        QCoreApplication::processEvents();
        // The menu has to be the same object as before the click. One closed and opened again
        // would have the new colours too, and would hide a failure to restyle in place.
        ASSERT_FALSE(menu.isNull());
        // Read from the menu's own place and only after the switch, so the comparisons use the
        // colours the menu should have now.
        const ColorScheme& scheme = ctx::colorScheme(menu);
        ASSERT_EQ(scheme.dark, !c.start.dark);
        auto* pickedPill = menu->findChild<QPushButton*>(QString::fromLatin1(picked));
        auto* leftPill = menu->findChild<QPushButton*>(QString::fromLatin1(left));
        ASSERT_TRUE(pickedPill && leftPill);
        EXPECT_TRUE(pickedPill->isChecked());
        // The pill that lost the selection is checked as well as the one that gained it: it needs
        // the new surface colour, or it would stay as a patch of the old theme.
        EXPECT_TRUE(leftPill->styleSheet().contains(css(scheme.surface))) << leftPill->styleSheet().toStdString();
        EXPECT_TRUE(pickedPill->styleSheet().contains(css(scheme.primary)));
        EXPECT_TRUE(menu->findChild<QLabel*>(QStringLiteral("profileName"))->styleSheet().contains(css(scheme.onSurface)));
        EXPECT_EQ(kitText(menu, "printerRowTitle")->color(), scheme.onSurface);
        ModalRoute* route = ModalRoute::enclosing(menu);
        ASSERT_NE(route, nullptr);
        // A route that sets no background counts as having the surface colour. At 800 the page
        // background is expected, since 800 is below 920, and at 1200 the surface. Comparing rgb()
        // leaves transparency out.
        EXPECT_EQ(route->presentation().background.value_or(scheme.surface).rgb(),
                  (c.width < 920 ? ctx::pageBackground(menu) : scheme.surface).rgb());
        // The picture and the gallery check go by the theme switched to. With the starting theme
        // the file name would be wrong and the colours would be judged against the old look.
        const GalleryCase now{!c.start.dark, c.start.language};
        window.window().grab().save(now.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS),
                                                     QStringLiteral("setting_menu_switched_%1").arg(c.width)));
        EXPECT_EQ(test_support::galleryProblems(*menu, now.picture(kMenuDataTexts)).join(QStringLiteral("\n")).toStdString(), "");
        ModalHost::maybeOf(menu)->pop();
    }
}

// In the floating panel every control shows whole, in both directions, with the long admin
// subtitle of the landing and with a page's own rows, and the blocks fill the panel's height.
TEST(SettingMenuContentTest, TheFloatingMenuShowsEveryControlWholeAndFillsItsPanel) {
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{true, "ar"}}) {
        for (const bool pageRows : {false, true}) {
            SCOPED_TRACE(std::string(c.language) + (pageRows ? " page rows" : " built-in rows"));
            ThemedWindow window(c);
            ASSERT_TRUE(window.ready());
            MenuScreen screen(window, DeviceMode::store);
            SettingModalOptions o;
            // Without options the menu shows its built-in rows. With them it shows the page's row,
            // whose long subtitle puts pressure on the width left for the button.
            if (pageRows) {
                SettingOptionConfig reload;
                reload.icon = QStringLiteral("refresh");
                reload.title = ctx::tr2(screen.opener, QStringLiteral("Reload Data"), QStringLiteral("إعادة تحميل البيانات"));
                reload.subtitle = ctx::tr2(screen.opener, QStringLiteral("Sync latest data from server and the catalogue"),
                                           QStringLiteral("مزامنة أحدث البيانات من الخادم والكتالوج"));
                reload.actionLabel = ctx::tr2(screen.opener, QStringLiteral("Update"), QStringLiteral("تحديث"));
                o.options = std::vector<SettingOptionConfig>{reload};
            }
            screen.hooks->settingMenuContent = [](QWidget* at, const SettingModalOptions& given) -> QWidget* {
                return new SettingMenuContent(at, given);
            };
            SettingMenuContent* menu = openMenu(window, screen.opener, o, {screen.menu});
            ASSERT_NE(menu, nullptr);
            auto* scroll = menu->findChild<QScrollArea*>(QStringLiteral("settingMenuScroll"));
            ASSERT_NE(scroll, nullptr);
            // Content no wider than the viewport means that nothing is cut off or scrolled
            // sideways. Content at least as high as the viewport means that no empty strip is left
            // below the blocks.
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
            EXPECT_GE(scroll->widget()->height(), scroll->viewport()->height());
            // The controls sit at different depths of the widget tree, so their rectangles and the
            // viewport's are all mapped to the menu before they are compared.
            const QRect whole = inMenu(scroll->viewport(), menu);
            QStringList controls{QStringLiteral("themeLight"), QStringLiteral("themeDark"), QStringLiteral("languageArabic"),
                                 QStringLiteral("languageEnglish")};
            // A page's rows are named by their index, so the button of the first is option0Action.
            controls << (pageRows ? QStringList{QStringLiteral("option0Action")}
                                  : QStringList{QStringLiteral("adminRowAction"), QStringLiteral("printerRowAction"),
                                                QStringLiteral("updateRowAction")});
            for (const QString& name : controls) {
                auto* control = menu->findChild<QPushButton*>(name);
                ASSERT_NE(control, nullptr) << name.toStdString();
                const QRect r = inMenu(control, menu);
                // QRect's right() is the last column inside, left + width - 1, so equal edges
                // still fit: in a viewport of 380 columns from 0 a control may end at 379 but not
                // at 380. Only the sides are compared, as rows further down may be reached by
                // scrolling.
                EXPECT_TRUE(whole.left() <= r.left() && r.right() <= whole.right())
                    << name.toStdString() << " " << r.left() << ".." << r.right() << " in " << whole.left() << ".." << whole.right();
            }
            window.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS),
                                                       QStringLiteral("setting_menu_floating%1").arg(pageRows ? "_page" : "")));
            ModalHost::maybeOf(menu)->pop();
        }
    }
}

namespace {

// The columns a label's text inks, from its picture (its ground is clear); -1 when none.
std::pair<int, int> inkColumns(QLabel& label) {
    const QImage picture = label.grab().toImage();
    int left = -1, right = -1;
    // Goes through the columns from the left and leaves each at its first inked pixel. The first
    // such column sets left, and every one moves right along, so ink in columns 4, 5 and 9 gives
    // {4, 9}. The alpha limit of 80 keeps the faintest edge pixels from counting as ink.
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qAlpha(picture.pixel(x, y)) > 80) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

}  // namespace

// The menu's lines start at its leading edge whatever their own script, as its rows' texts do:
// a Latin name in Arabic at the right, an Arabic one in English at the left.
TEST(SettingMenuContentTest, ItsLinesStartAtTheMenusLeadingEdgeWhateverTheirScript) {
    struct Case {
        GalleryCase look;
        QString name, subtitle;
    };
    // Each language gets a Latin name and an Arabic one. A line aligned by the direction of its
    // text and not of the menu would pass in two of the cases and fail in the other two.
    const Case cases[] = {
        {{false, "ar"}, QStringLiteral("Omar Cashier"), QStringLiteral("Cashier")},
        {{true, "ar"}, QStringLiteral("عمر الكاشير"), QStringLiteral("الموقع")},
        {{false, "en"}, QStringLiteral("Omar Cashier"), QStringLiteral("Cashier")},
        {{true, "en"}, QStringLiteral("عمر الكاشير"), QStringLiteral("كاشير")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look.language) + " " + c.name.toStdString());
        ThemedWindow window(c.look);
        ASSERT_TRUE(window.ready());
        MenuScreen screen(window, DeviceMode::store);
        screen.hooks->settingMenuContent = [](QWidget* at, const SettingModalOptions& given) -> QWidget* {
            return new SettingMenuContent(at, given);
        };
        SettingModalOptions o;
        o.profile = SettingProfileConfig{c.name, c.subtitle, {}};
        SettingMenuContent* menu = openMenu(window, screen.opener, o, {screen.menu});
        ASSERT_NE(menu, nullptr);
        const bool rtl = c.look.arabic();
        ASSERT_EQ(menu->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        for (const char* name : {"profileName", "profileSubtitle", "themeSectionLabel", "settingsSectionLabel"}) {
            auto* line = menu->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(line, nullptr) << name;
            const auto [left, right] = inkColumns(*line);
            // A line without ink gives -1, from which the distances below would come out as
            // meaningless numbers, so the test stops here.
            ASSERT_GE(left, 0) << name;
            const int fromStart = rtl ? line->width() - 1 - right : left;
            const int fromEnd = rtl ? left : line->width() - 1 - right;
            EXPECT_LE(fromStart, 3) << name << ": ink " << left << ".." << right << " of " << line->width();
            // A small start gap is not enough: text that filled its line would touch both edges
            // and say nothing about alignment. The larger gap at the end shows which side the text
            // is held to.
            EXPECT_GT(fromEnd, fromStart) << name;
        }
        ModalHost::maybeOf(menu)->pop();
    }
}

// A screen that builds its bar anew for the new theme takes the menu's opener with it while the
// menu stays open: its theme pills go on acting, through the menu's own place.
TEST(SettingMenuContentTest, ThemePillsActAfterTheOpenerIsGone) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    MenuScreen screen(window, DeviceMode::store);
    QWidget* bar = barBuiltAnewOnAThemeChange(screen);
    QPointer<QWidget> opener(bar);
    // Opened from the bar and not from the screen's opener, so that the theme change removes the
    // very widget the menu was opened from.
    QPointer<SettingMenuContent> menu = openMenu(window, bar, {}, {screen.menu});
    ASSERT_NE(menu, nullptr);
    menu->findChild<QPushButton*>(QStringLiteral("themeDark"))->click();
    // Waits for both: the bar is deleted through the event loop, so it may outlive the change of
    // theme for a moment, and the next click must come when it is really gone.
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().isDark() && !opener; }));
    ASSERT_FALSE(menu.isNull());
    // This second click is the point of the test. The first still had its opener; this one finds
    // it deleted and has to reach the theme another way.
    menu->findChild<QPushButton*>(QStringLiteral("themeLight"))->click();
    EXPECT_TRUE(test_support::waitUntil([&] { return !window.scope().isDark(); }));
    if (ModalHost* host = ModalHost::maybeOf(menu)) host->pop();
}

// A screen that builds its bar anew for the new language (the landing) takes the menu's
// opener with it: the menu still comes back, in the new language and direction.
TEST(SettingMenuContentTest, ArabicPillReopensTheMenuWhenTheScreenBuildsItsOpenerAnew) {
    ThemedWindow window({false, "en"});
    ASSERT_TRUE(window.ready());
    MenuScreen screen(window, DeviceMode::store);
    QWidget* bar = barBuiltAnewOnAThemeChange(screen);
    SettingMenuContent* first = openMenu(window, bar, {}, {screen.menu});
    ASSERT_NE(first, nullptr);
    // Watched from before the tap: the closed menu may be gone by the time the language is in force.
    QPointer<SettingMenuContent> old(first);
    first->findChild<QPushButton*>(QStringLiteral("languageArabic"))->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().languageCode() == QStringLiteral("ar"); }));
    // The page's menu and the old modal menu are both passed over, so the result can only be a
    // menu made after the click.
    SettingMenuContent* reopened = shownMenu(window, {screen.menu, old.data()});
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->layoutDirection(), Qt::RightToLeft);
    ASSERT_NE(reopened->findChild<QPushButton*>(QStringLiteral("adminRowAction")), nullptr);
    EXPECT_EQ(reopened->findChild<QPushButton*>(QStringLiteral("adminRowAction"))->text(), QStringLiteral("فتح"));
    if (ModalHost* host = ModalHost::maybeOf(reopened)) host->pop();
}

// The printer row waits for the printer settings to close and then shows the printer chosen
// there: in a menu that stays shown (held in a page rather than the modal) at once, and in the
// modal's menu, closed by the tap, the next time it opens.
TEST(SettingMenuContentTest, PrinterRowShowsThePrinterChosenOnceThePrinterSettingsClose) {
    for (const bool inModal : {false, true}) {
        SCOPED_TRACE(inModal ? "menu in the settings modal" : "menu held in a page");
        // Each round has its own folder and so its own preferences file. The printer saved in the
        // first round would otherwise be there at the start of the second, which expects none.
        QTemporaryDir dir;
        std::shared_ptr<PreferencesStore> store =
            test_support::await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        // Declared before the window, and therefore destroyed after it: the scope below is given
        // only a bare pointer to this clock.
        auto clock = std::make_shared<ManualClock>();
        auto printer = std::make_shared<ThermalPrinterServiceImpl>(std::make_shared<PrinterConfigDatasource>(store),
                                                                   std::make_shared<QtPrintPlatform>(), *clock);
        SettingMenuServices services;
        // Hands the menu the very service the test holds, so the test can follow through
        // printer->config() what is chosen in the window.
        services.printer = [printer]() -> std::shared_ptr<ThermalPrinterServiceContract> { return printer; };
        services.clock = clock;

        ThemedWindow window({false, "en"});
        ASSERT_TRUE(window.ready());
        MenuScreen screen(window, DeviceMode::store);
        Scope::provide<Clock>(screen.opener, clock.get());
        screen.hooks->settingMenuContent = [services](QWidget* at, const SettingModalOptions& o) -> QWidget* {
            return new SettingMenuContent(at, o, services);
        };
        // The modal's menu comes from the hook set above, while the page's is built directly with
        // the same services and then put into the layout.
        QPointer<SettingMenuContent> menu = inModal ? openMenu(window, screen.opener, {}, {screen.menu})
                                                    : new SettingMenuContent(screen.opener, {}, services);
        ASSERT_NE(menu, nullptr);
        if (!inModal) screen.opener->layout()->addWidget(menu);
        // Waits for the subtitle of a missing printer, so that the printer's name found at the end
        // is known to be a change.
        ASSERT_TRUE(test_support::waitUntil([&] {
            KitText* subtitle = kitText(menu, "printerRowSubtitle");
            return subtitle && subtitle->text() == QStringLiteral("Not connected");
        }));

        // Taken before the click, since the tap closes the modal's menu and the route could not be
        // looked up from it afterwards. For the menu held in the page this is null.
        QPointer<ModalRoute> menuRoute = ModalRoute::enclosing(menu);
        menu->findChild<QPushButton*>(QStringLiteral("printerRowAction"))->click();
        if (menuRoute) menuRoute->finishTransition();
        // This clock moves only when the test moves it, so a wait of up to 200ms on it can end
        // only through this call.
        clock->advance(200ms);
        PrinterConfigModal* modal = nullptr;
        // Being there is not enough: the address is added only after the printer settings have
        // finished loading, so that it meets a settled state.
        ASSERT_TRUE(test_support::waitUntil([&] {
            modal = window.window().findChild<PrinterConfigModal*>();
            return modal && !modal->controller().state().loading;
        }));
        // The closed modal's menu goes once its route has closed; the page's stays.
        if (inModal)
            EXPECT_TRUE(test_support::waitUntil([&] { return menu.isNull(); }));
        else
            EXPECT_FALSE(menu.isNull());
        modal->controller().addManualIp(QStringLiteral("192.168.1.100"));
        // The choice must have reached the service before the printer settings close, because it
        // is on their closing that the row reads it.
        ASSERT_TRUE(test_support::waitUntil([&] { return printer->config().has_value(); }));
        ModalRoute* route = ModalRoute::enclosing(modal);
        route->pop();
        // Ends the closing transition at once, so the row's wait for the printer settings does not
        // depend on the animation.
        route->finishTransition();

        const QString chosen = QStringLiteral("Network Printer (192.168.1.100)");
        if (inModal) {
            // The first menu was closed by the tap, so a new one is opened, but only after the
            // printer settings have left the window.
            ASSERT_TRUE(test_support::waitUntil([&] { return window.window().findChild<PrinterConfigModal*>() == nullptr; }));
            menu = openMenu(window, screen.opener, {}, {screen.menu});
            ASSERT_NE(menu, nullptr);
        }
        // The page's menu must change its subtitle by itself, whereas the modal's new menu has to
        // read the stored printer as it opens. Waiting serves both.
        EXPECT_TRUE(test_support::waitUntil([&] { return kitText(menu, "printerRowSubtitle")->text() == chosen; }))
            << kitText(menu, "printerRowSubtitle")->text().toStdString();
        if (inModal) ModalHost::maybeOf(menu)->pop();
    }
}
