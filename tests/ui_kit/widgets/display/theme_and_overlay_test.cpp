#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_loading_dialog.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "support/await.h"

using test_support::await;
using test_support::waitUntil;

namespace {
TEST(KitThemeTest, PaintedWidgetsReadTheScopeThemeAndFollowASwitch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PlatformAppearance::setPrefersDark(false);
    auto store = await(PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json"))));
    auto bloc = await(SettingsBloc::load(store));
    QWidget window;
    auto* chip = new AppFilterChip(QStringLiteral("Paid"), false, [] {});
    auto* scope = new SettingsScope(bloc.get(), chip, &window, SettingsScope::Options{.applyToApplication = false});
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(scope);
    window.resize(800, 400);
    window.show();
    bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::light)});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<SettingsIdle>(bloc->state()) && !scope->isDark(); }));
    const QColor light = chip->backgroundColor();
    EXPECT_EQ(light, scope->themeData().colorScheme.surface);

    bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<SettingsIdle>(bloc->state()) && scope->isDark(); }));
    EXPECT_EQ(chip->backgroundColor(), scope->themeData().colorScheme.surface);
    EXPECT_NE(chip->backgroundColor(), light);
    EXPECT_TRUE(ctx::isDark(chip));
}

TEST(AppLoadingDialogTest, CoversTheWindowIgnoresClicksAndCloses) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    AppLoadingDialog* dialog = AppLoadingDialog::showLoading(&window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_EQ(AppLoadingDialog::showLoading(&window), dialog);  // one at a time
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(AppLoadingDialog::current(&window), dialog);
    window.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), window.rect());
    AppLoadingDialog::hideLoading(&window);
    EXPECT_EQ(AppLoadingDialog::current(&window), nullptr);
}
}  // namespace
