/*
 * Lays the chrome widgets out on one page and checks them, and the modals and drawer opened over
 * them, for layout problems in each gallery case at two widths. The page is framed and inspected
 * first. Then the settings panel, a side sheet and a dialog are opened, inspected, saved as
 * pictures and closed one after another, and the drawer comes last where there is one. A modal has
 * to be closed before the next is opened, because the checks take whichever route is on top.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "support/await.h"
#include "support/gallery_check.h"
#include "support/gallery_layout.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/app_bar/mode_pill.h"
#include "ui_kit/widgets/app_bar/notification_tab.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/floating_action_buttons.h"
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/modals/setting_modal.h"
#include "chrome_fixture.h"

namespace {

using test_support::gallery::heading;
using test_support::gallery::Lang;

// Keeps the shared row helper short to call here, with 12 between the items.
QWidget* row(std::initializer_list<QWidget*> items, int spacing = 12) { return test_support::gallery::row(items, spacing); }

// Makes a new shell for each use, as a widget can have only one parent and the page, the side
// sheet and the dialog each need their own.
AppModalShell* shell(Lang t) {
    return new AppModalShell(
        new KitText(t("Choose the members to notify.", "اختر الأعضاء لإرسال الإشعار.")),
        AppModalShell::Options{.title = t("Members", "الأعضاء"),
                               .subtitle = t("Olaya Branch", "فرع العليا"),
                               .icon = QStringLiteral("user"),
                               .statusChip = new AppStatusChip(t("Open", "مفتوح"), QColor(0xFF15803D)),
                               .showClose = true,
                               .actions = {new AppActionButton(t("Save", "حفظ"), [] {})}});
}

// Builds the whole page in the language that t picks. Bars and footers that are given the scope as
// parent are then moved into the column by its layout, so the returned page owns them.
QWidget* gallery(Lang t, QWidget* scope) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* wide = new WideAppBar(WideAppBar::Options{.showBack = true, .showModePill = true}, scope);
    // Pins the bar to the height it asks for, so the column cannot stretch or squeeze it.
    wide->setFixedHeight(wide->preferredHeight());
    column->addWidget(wide);
    // The second wide bar takes the search layout with the language and theme buttons, so that
    // both layouts are on one page.
    auto* search = new WideAppBar(WideAppBar::Options{.showBack = true,
                                                      .searchLayout = true,
                                                      .showLanguageButton = true,
                                                      .showThemeButton = true,
                                                      .logoVariant = WideAppBarLogoVariant::tenant},
                                  scope);
    search->setFixedHeight(search->preferredHeight());
    column->addWidget(search);
    auto* compact = new CompactAppBar(CompactAppBar::Options{.title = t("Orders", "الطلبات"),
                                                             .showBack = true,
                                                             .onSearch = [](const QString&) {},
                                                             .onFilter = [] {}},
                                      scope);
    compact->setFixedHeight(compact->preferredHeight());
    column->addWidget(compact);
    auto* body = new QWidget;
    auto* bl = new QVBoxLayout(body);
    // The bars and footers run the full width. Only the samples between them are set in by 24 at
    // the sides.
    bl->setContentsMargins(24, 0, 24, 0);
    bl->setSpacing(10);
    bl->addWidget(heading(t("Bell and mode pills", "الجرس وشارات الوضع")));
    // Two short counts and 91, which is past the point where the badge's padding narrows, followed
    // by a pill for each of the three bound or personal modes.
    bl->addWidget(row({new NotificationTab("0", false), new NotificationTab("3", true), new NotificationTab("91", true),
                       new ModePill(snapshotFor(DeviceMode::personal)), new ModePill(snapshotFor(DeviceMode::locationPersonal)),
                       new ModePill(snapshotFor(DeviceMode::store))}));
    bl->addWidget(heading(t("Modal shell", "إطار النافذة")));
    auto* s = shell(t);
    // Fixed at 440, so the shell is laid out the same at both window widths.
    s->setFixedWidth(440);
    bl->addWidget(s);
    bl->addWidget(heading(t("Floating buttons and loader", "الأزرار العائمة والتحميل")));
    auto* loader = new TenantLogoLoader();
    loader->setFixedSize(120, 120);
    bl->addWidget(row({new FloatingActionButtons({}), loader}));
    column->addWidget(body);
    // Takes up the spare height, which keeps the footers at the bottom of the page.
    column->addStretch(1);
    // The numbers agree with each other: 150 items at 15 a page make 10 pages, and page 5 starts
    // after 4 times 15, at index 60.
    column->addWidget(new AppPagesFooter(AppPagesFooter::Options{.currentPage = 5, .pageCount = 10, .startIndex = 60,
                                                                 .itemCount = 15, .total = 150, .hasMore = true,
                                                                 .onBack = [] {}, .onNext = [] {}},
                                         scope));
    column->addWidget(new AppPoweredByFooter(QMarginsF(0, 0, 0, 12)));
    column->addWidget(new AppWideFooter([] {}, [] {}, t("Orders", "الطلبات"), scope));
    return page;
}

// Reports the problems found as one failure, a line for each, with the name of the part. The test
// goes on afterwards, so one run covers the remaining cases.
void expectClean(const QWidget& root, const GalleryCase& c, const QString& what) {
    const QStringList problems = test_support::galleryProblems(root, c.picture());
    EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
}

// Pending events are run first, so the picture shows the settled layout. A picture that cannot be
// written fails the test.
void save(QWidget& window, const GalleryCase& c, const QString& stem) {
    QApplication::processEvents();
    const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem);
    ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
}

}  // namespace

TEST(ChromeGalleryTest, BarsModalsDrawerAndFootersAt919And920InBothLanguagesAndThemes) {
    // Both guards stand outside the loops, so the platform preference and reduced motion are the
    // same for all the cases.
    PrefersDarkGuard platformLight(false);
    ReduceMotionGuard motion(true);
    for (int width : {919, 920}) {
        for (const GalleryCase& c : allGalleryCases()) {
            ThemedWindow themed(c);
            ASSERT_TRUE(themed.ready());
            QWidget& window = themed.window();
            SettingsScope* scope = &themed.scope();
            ChromeHooks hooks;
            const AppSessionSnapshotPtr snapshot = snapshotFor(DeviceMode::store);
            // The snapshot is captured by value, so the hook holds its own share of it.
            hooks.snapshot = [snapshot] { return snapshot; };
            hooks.unreadCount = [] { return 3; };
            // The hooks are on the window before the page is built, so the bars find the session
            // and the unread count from the start.
            hooks.provideOn(&window);
            const Lang t{c.arabic()};
            const QString tag = QStringLiteral("%1 %2 %3").arg(width).arg(c.language).arg(c.dark ? "dark" : "light");
            // The width is set before the page and drawer are built, since the choice between
            // narrow and wide depends on it.
            window.resize(width, 1180);
            window.show();
            QApplication::processEvents();

            auto* frame = new AppPageFrame;
            frame->setBody(gallery(t, scope));
            scope->setChild(frame);
            frame->setEndDrawer(WideAppBar::buildAppCompactSettingsDrawer(scope));
            // The builder is called at both widths, but only at 919 does the frame end up with a
            // drawer.
            EXPECT_EQ(frame->hasEndDrawer(), width < 920) << tag.toStdString();
            QApplication::processEvents();
            expectClean(window, c, QStringLiteral("page ") + tag);
            save(window, c, QStringLiteral("chrome_gallery_%1").arg(width));

            // The settings panel: floating from 920, a bottom sheet below.
            auto settings = SettingModal::show(scope);
            ModalRoute* route = ModalHost::of(scope).top();
            // The route is used through its pointer right below, so the test stops if the panel
            // did not open.
            ASSERT_TRUE(route);
            expectClean(*route->panel(), c, QStringLiteral("settings ") + tag);
            save(window, c, QStringLiteral("chrome_settings_%1").arg(width));
            // Popped first and awaited after, so the call has finished before the next modal opens
            // and top gives that one's route.
            route->pop();
            test_support::await(std::move(settings));

            // A titled side sheet holding a modal shell, and a dialog.
            auto side = AppModal::adaptive(scope, shell(t), AppModal::AdaptiveOptions{.title = t("Details", "التفاصيل")});
            // Fetched again, because the earlier pointer belongs to the settings panel that was
            // just closed.
            route = ModalHost::of(scope).top();
            expectClean(*route->panel(), c, QStringLiteral("side sheet ") + tag);
            save(window, c, QStringLiteral("chrome_sidesheet_%1").arg(width));
            route->pop();
            test_support::await(std::move(side));
            // The dialog gets a shell of its own, as the side sheet's went into a modal that is
            // now closed.
            auto dialog = AppModal::dialog(scope, shell(t), true, AppModal::DialogOptions{.title = t("Members", "الأعضاء")});
            route = ModalHost::of(scope).top();
            expectClean(*route->panel(), c, QStringLiteral("dialog ") + tag);
            save(window, c, QStringLiteral("chrome_dialog_%1").arg(width));
            route->pop();
            test_support::await(std::move(dialog));

            // True only in the 919 round, so the drawer pictures exist for that width alone.
            if (frame->hasEndDrawer()) {
                frame->openEndDrawer();
                QApplication::processEvents();
                expectClean(*frame->endDrawer(), c, QStringLiteral("drawer ") + tag);
                const QRect d = frame->endDrawer()->geometry();
                // The drawer has to touch the end edge: left 0 in Arabic, and in English the last
                // pixel inside the frame, which is 918 for a width of 919.
                EXPECT_EQ(c.arabic() ? d.left() : d.right(), c.arabic() ? 0 : frame->width() - 1) << tag.toStdString();
                save(window, c, QStringLiteral("chrome_drawer_%1").arg(width));
                frame->closeDrawer();
            }
        }
    }
}
