#include "app_setup/app/material_context.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "core/routing/root_navigator.h"
#include "core/routing/route_table.h"

#include "app_setup/settings/setting_menu_content.h"
#include "core/state/scope.h"
#include "features/authenticate/view/auth_bloc.h"
#include "support/auth_world.h"
#include "support/themed_window.h"
#include "ui_kit/layout/device_type_detector.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/drawer/drawer_action_tile.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {

TEST(MaterialContextTest, ProvidesTheDesignSizeAndAKeyboardHostThatStaysClosed) {
    if (!sl.isRegistered<OnscreenKeyboardVisibility>())
        sl.registerLazySingleton<OnscreenKeyboardVisibility>([] { return std::make_shared<OnscreenKeyboardVisibility>(); });
    QWidget window;
    auto* context = new MaterialContext(RootServices::fromRegistry(sl), &window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(context);
    window.resize(1400, 950);
    window.show();
    auto* screen = new QLineEdit(context);

    // The form-factor rule of the start: a tablet designs at 820 x 1180, anything else at 3024 x 1964;
    // the root designs from the registry's detection (the desktop without one).
    const bool tablet = sl.isRegistered<DeviceTypeDetector>() && sl.get<DeviceTypeDetector>()->isTablet();
    EXPECT_EQ(ScreenScale::of(screen).design, QSizeF(ScreenDesign::forTablet(tablet).size));
    EXPECT_EQ(MaterialContext::designSize(true), QSize(820, 1180));
    EXPECT_EQ(MaterialContext::designSize(false), QSize(3024, 1964));

    OnscreenKeyboardHost* host = context->keyboardHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Scope::maybeOf<OnscreenKeyboardHost>(screen), host);
    EXPECT_EQ(host->keyboardWidth(), 840);
    host->onFieldFocusChanged(screen, true);
    EXPECT_FALSE(host->isOpen());  // desktop builds use the platform keyboard
    EXPECT_TRUE(host->isHidden());

    // While a field reports the keyboard, the screens leave its estimated height free.
    OnscreenKeyboardVisibility& visibility = *sl.get<OnscreenKeyboardVisibility>();
    visibility.setValue(true);
    EXPECT_EQ(context->layout()->contentsMargins().bottom(), 360);
    visibility.setValue(false);
    EXPECT_EQ(context->layout()->contentsMargins().bottom(), 0);
}

// Two roots in one process: a page of either, and a sheet hosted beside its pages in its window,
// navigate that root's router and never the other's.
TEST(MaterialContextTest, TwoRootsInOneProcessEachNavigateTheirOwnRouter) {
    // The wallet page leads to the transfer page through the router it finds.
    const QString transfer = QStringLiteral("/landing/orders-delivery/wallet/wallet-transfer");
    RouteTable::of(sl).add([transfer](const RouteContext& c) {
        c.router.setPageBuilder(AppRoute::ordersDeliveryWallet, [transfer](const RouteMatch&) -> QWidget* {
            auto* link = new QPushButton(transfer);
            link->setObjectName(QStringLiteral("toTransfer"));
            QObject::connect(link, &QPushButton::clicked, link, [link, transfer] { AppRouter::maybeOf(link)->go(transfer); });
            return link;
        });
    });
    QWidget firstWindow;
    QWidget secondWindow;
    auto* first = new MaterialContext(RootServices::fromRegistry(sl), &firstWindow);
    auto* second = new MaterialContext(RootServices::fromRegistry(sl), &secondWindow);
    for (QWidget* window : {&firstWindow, &secondWindow}) {
        (new QVBoxLayout(window))->addWidget(window == &firstWindow ? first : second);
        window->resize(1200, 800);
        window->show();
    }
    ASSERT_NE(first->router(), nullptr);
    ASSERT_NE(first->router(), second->router());
    const QString wallet = QStringLiteral("/landing/orders-delivery/wallet");
    first->router()->go(wallet);
    second->router()->go(wallet);
    ASSERT_EQ(first->router()->location(), wallet);

    auto* sheet = new QWidget(&secondWindow);  // beside the root, as an overlay is
    EXPECT_EQ(AppRouter::maybeOf(sheet), second->router());
    EXPECT_EQ(AppRouter::maybeOf(first->router()->currentPage()), first->router());

    auto* link = qobject_cast<QPushButton*>(first->router()->currentPage());
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_EQ(first->router()->location(), transfer);
    EXPECT_EQ(second->router()->location(), wallet);
}

// The registry's services reach the root's router through the composition root's navigator,
// which the root attaches when it builds its router and which lets go of it with the root.
TEST(MaterialContextTest, TheRootHandsItsRouterToTheRegistrysNavigator) {
    if (!sl.isRegistered<RootNavigator>()) sl.registerSingleton<RootNavigator>(std::make_shared<RootNavigator>());
    auto window = std::make_unique<QWidget>();
    auto* context = new MaterialContext(RootServices::fromRegistry(sl), window.get());
    EXPECT_EQ(sl.get<RootNavigator>()->router(), context->router());
    window.reset();
    EXPECT_EQ(sl.get<RootNavigator>()->router(), nullptr);
}

// The root as the program places it: below the settings scope, whose widget hosts the window's
// modals beside the root and not inside it. A screen of the root has the wide app bar, and below
// 920 the compact settings drawer when `withDrawer`.
class RootChromeTest : public ::testing::Test {
protected:
    void TearDown() override {
        themed_.reset();
        // What a test registered goes with the registry; the process's clock comes back.
        sl.reset();
        sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&Clock::system(), [](Clock*) {}));
    }

    MaterialContext& show(int width, bool withDrawer = false) {
        themed_.reset();  // the last window puts the application's look back first
        themed_ = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
        EXPECT_TRUE(themed_->ready());
        root_ = new MaterialContext(RootServices::fromRegistry(sl), nullptr, [this]() -> QCoro::Task<> {
            ++updateChecks_;
            co_return;
        });
        themed_->scope().setChild(root_);
        themed_->window().resize(width, 950);
        themed_->window().show();
        frame_ = new AppPageFrame(root_);
        frame_->setGeometry(0, 0, width, 950);
        frame_->setAppBar(new WideAppBar(WideAppBar::Options{.showNotifications = false}));
        if (withDrawer) frame_->setEndDrawer(WideAppBar::buildAppCompactSettingsDrawer(frame_));
        frame_->show();
        QCoreApplication::processEvents();
        return *root_;
    }

    // The app bar's settings button, then the settings menu it opens in a modal.
    SettingMenuContent* openSettingsMenu() {
        auto* settings = frame_->findChild<QAbstractButton*>(QStringLiteral("appBarSettings"));
        if (!settings) return nullptr;
        settings->click();
        SettingMenuContent* menu = nullptr;
        test_support::waitUntil([&] {
            for (auto* m : themed_->window().findChildren<SettingMenuContent*>())
                if (m->isVisible() && ModalRoute::enclosing(m)) menu = m;
            return menu != nullptr;
        });
        return menu;
    }

    std::unique_ptr<ThemedWindow> themed_;
    MaterialContext* root_ = nullptr;
    AppPageFrame* frame_ = nullptr;
    int updateChecks_ = 0;
};

// Log Out in the menu reaches the root's sign-in state holder from the modal, which stands on the
// settings scope's widget, outside the root that provides the holder.
TEST_F(RootChromeTest, LogOutInTheSettingsMenuSignsOutThroughTheRootsAuthBloc) {
    AuthWorld auth;
    auth.makeBloc();
    sl.registerSingleton<AuthBloc>(auth.bloc);
    for (const int width : {1400, 800}) {
        SCOPED_TRACE(width);
        MaterialContext& root = show(width);
        ChromeHooks* hooks = ChromeHooks::maybeOf(&root);
        ASSERT_NE(hooks, nullptr);
        auto personal = std::make_shared<AppSessionSnapshot>();
        personal->deviceMode = DeviceMode::personal;
        hooks->snapshot = [personal] { return personal; };  // the registry's session, signed in on a personal device
        SettingMenuContent* menu = openSettingsMenu();
        ASSERT_NE(menu, nullptr);
        auto* logOut = menu->findChild<QPushButton*>(QStringLiteral("logOutButton"));
        ASSERT_NE(logOut, nullptr);
        auth.world.central.clearRequests();
        const QPointer<SettingMenuContent> shown(menu);
        logOut->click();
        ASSERT_TRUE(auth.world.central.waitForRequests(1));
        EXPECT_EQ(auth.world.central.lastRequest().path, QStringLiteral("/api/auth/logout"));
        EXPECT_TRUE(test_support::waitUntil([&] { return auth.bloc->status() == AuthStatus::guest; }));
        // The menu goes with the session instead of staying over the sign-in screen.
        EXPECT_TRUE(test_support::waitUntil([&] { return !shown || !shown->isVisible(); }));
    }
    themed_.reset();  // the root lets go of the holder before its world goes
}

// Check for Update in the menu (a modal of either width) and in the compact drawer runs the
// program's manual check, the one its menu bar offers.
TEST_F(RootChromeTest, CheckForUpdateInTheMenuAndTheDrawerRunsTheProgramsCheck) {
    for (const int width : {1400, 800}) {
        SCOPED_TRACE(width);
        show(width);
        SettingMenuContent* menu = openSettingsMenu();
        ASSERT_NE(menu, nullptr);
        auto* update = menu->findChild<QPushButton*>(QStringLiteral("updateRowAction"));
        ASSERT_NE(update, nullptr);
        const int before = updateChecks_;
        update->click();
        EXPECT_EQ(updateChecks_, before + 1);
    }

    show(800, true);
    frame_->findChild<QAbstractButton*>(QStringLiteral("appBarSettings"))->click();
    ASSERT_TRUE(frame_->isDrawerOpen());
    DrawerActionTile* tile = nullptr;
    // The tile has no meta-object of its own: findChildren<DrawerActionTile*> would match any widget.
    for (QWidget* widget : frame_->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<DrawerActionTile*>(widget); t && t->action().title == QStringLiteral("Check for Update"))
            tile = t;
    ASSERT_NE(tile, nullptr);
    const int before = updateChecks_;
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    EXPECT_EQ(updateChecks_, before + 1);
    EXPECT_FALSE(frame_->isDrawerOpen());
}

}  // namespace
