#include "app_setup/app/material_context.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "core/routing/root_navigator.h"

#include "core/state/scope.h"
#include "ui_kit/layout/device_type_detector.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {

TEST(MaterialContextTest, ProvidesTheDesignSizeAndAKeyboardHostThatStaysClosed) {
    if (!sl.isRegistered<OnscreenKeyboardVisibility>())
        sl.registerLazySingleton<OnscreenKeyboardVisibility>([] { return std::make_shared<OnscreenKeyboardVisibility>(); });
    QWidget window;
    auto* context = new MaterialContext(&window);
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
    QWidget firstWindow;
    QWidget secondWindow;
    auto* first = new MaterialContext(&firstWindow);
    auto* second = new MaterialContext(&secondWindow);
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

    const QString transfer = QStringLiteral("/landing/orders-delivery/wallet/wallet-transfer");
    auto* link = first->router()->currentPage()->findChild<QPushButton*>(QStringLiteral("routeLink_") + transfer);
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
    auto* context = new MaterialContext(window.get());
    EXPECT_EQ(sl.get<RootNavigator>()->router(), context->router());
    window.reset();
    EXPECT_EQ(sl.get<RootNavigator>()->router(), nullptr);
}

}  // namespace
