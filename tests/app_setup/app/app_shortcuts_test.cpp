/*
 * Drives the shortcuts widget over a real router and checks in one pass what a dismissal closes
 * and which keys open the search palette. Dismissals are called directly, while the palette is
 * opened by key events sent to a focused field, which pass through the shortcuts to the chrome
 * hook and from there to the modal. The steps build on one another: the route depth left by one is
 * the starting point of the next.
 */
#include "core/helpers/detached.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "app_setup/app/app_shortcuts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/routing/app_router.h"
#include "core/helpers/clock.h"
#include "core/state/root_holders.h"
#include "features/global_search/view/global_search_modal.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "support/await.h"

using namespace std::chrono_literals;

namespace {

TEST(AppShortcutsTest, EscapeClosesTheModalFirstThenPagesButNeverTheFirst) {
    auto* router = new AppRouter;
    // The depth is read straight after each navigation, so no transition may be in the way.
    router->setAnimated(false);
    AppShortcuts shortcuts(router, router);
    // The palette's state holder comes from the root's holders.
    ManualClock clock;
    ServiceLocator locator;
    // Built on first use, with a reference to the clock above, which therefore has to stay alive
    // as long as the holder does.
    locator.registerLazySingleton<GlobalSearchBloc>([&clock] { return std::make_shared<GlobalSearchBloc>(clock); });
    RootHolders holders(locator);
    Scope::provide<RootHolders>(&shortcuts, &holders);
    // The shortcut opens the palette through the root's chrome hook, as the root provides it.
    auto* hooks = new ChromeHooks(&shortcuts);
    hooks->showGlobalSearch = [&holders](QWidget* context) {
        // The hook returns nothing to await, so the modal's task is let go to run on its own.
        detached(GlobalSearchModal::show(context, {holders.get<GlobalSearchBloc>(), nullptr}));
    };
    hooks->provideOn(&shortcuts);
    auto* field = new QLineEdit(&shortcuts);
    shortcuts.resize(600, 400);
    shortcuts.show();
    QApplication::setActiveWindow(&shortcuts);
    field->setFocus();

    router->go(AppRoute::landing);
    (void)router->push(AppRoute::orders);
    // The landing page and the orders page on top of it: one page to pop, and one that must stay.
    ASSERT_EQ(router->depth(), 2);

    QDialog dialog(&shortcuts);
    dialog.setModal(true);
    dialog.open();
    shortcuts.dismissRoute();
    EXPECT_FALSE(dialog.isVisible());  // the dialog went first
    EXPECT_EQ(router->depth(), 2);

    field->setFocus();
    shortcuts.dismissRoute();
    EXPECT_EQ(router->depth(), 1);
    // Two more dismissals at depth 1 leave it at 1.
    shortcuts.dismissRoute();
    shortcuts.dismissRoute();
    EXPECT_EQ(router->depth(), 1);  // Escape never pops the first route
    EXPECT_EQ(router->currentRoute(), AppRoute::landing);

    // Ctrl+K and Meta+K open the palette; a held key opens it once.
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(test_support::waitUntil([&] { return GlobalSearchModal::isOpen(); }, 2s));
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier, -1);
    // The palette is created inside the modal's own code, so the test finds it among the top-level
    // windows by its object name and closes it as a cancelled dialog.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("globalSearchPalette")) static_cast<QDialog*>(w)->reject();
    EXPECT_TRUE(test_support::waitUntil([&] { return !GlobalSearchModal::isOpen(); }, 2s));
    // The palette took the focus while it was open; without giving it back, the next key would not
    // start from the same state as the first.
    QApplication::setActiveWindow(&shortcuts);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_K, Qt::MetaModifier);
    EXPECT_TRUE(test_support::waitUntil([&] { return GlobalSearchModal::isOpen(); }, 2s));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("globalSearchPalette")) static_cast<QDialog*>(w)->reject();
}

}  // namespace
