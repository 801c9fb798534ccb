#include "app_setup/app/material_context.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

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

    // The form-factor rule of the start: a tablet designs at 820 x 1180, anything else at 3024 x 1964.
    EXPECT_EQ(ScreenScale::of(screen).design, QSizeF(ScreenDesign::forTablet(DeviceTypeDetector::isTablet()).size));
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

}  // namespace
