/*
 * Checks that widgets already on screen follow a light-to-dark theme switch, and that overlays
 * cover what lies beneath them. The theme cases build a settings bloc over a preferences file in a
 * temporary directory and hang real widgets under a SettingsScope. A theme event added to the bloc
 * reaches the widgets through that scope, so a test waits for the bloc and scope to settle before
 * it reads colours. Where a getter would not prove what is painted, widgets are rendered to images
 * and their pixels counted or sampled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app_setup/initialization/composition_root.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_loading_dialog.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"

using test_support::await;
using test_support::waitUntil;

namespace {
TEST(KitThemeTest, PaintedWidgetsReadTheScopeThemeAndFollowASwitch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrefersDarkGuard platformLight(false);
    auto store = await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("prefs.json"))));
    auto bloc = await(CompositionRoot::initSettingsBloc(store));
    // Declared after the bloc so that it is destroyed first: the window takes the scope down with
    // it while the raw bloc pointer held by the scope is still valid.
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
    // An idle bloc alone could still be the state from before the event was handled; the dark
    // scope shows that the switch has arrived.
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<SettingsIdle>(bloc->state()) && scope->isDark(); }));
    EXPECT_EQ(chip->backgroundColor(), scope->themeData().colorScheme.surface);
    // Without this, a chip that kept its old colour would pass the check above if both schemes had
    // the same surface colour.
    EXPECT_NE(chip->backgroundColor(), light);
    EXPECT_TRUE(ctx::isDark(chip));
}

// The scan veil dims the camera's black picture as much in dark as in light.
TEST(QrScanOverlayTest, TheVeilIsNoLighterInDarkThanInLight) {
    // Indexed by the bool itself: 0 holds light, 1 holds dark.
    double lightness[2] = {0, 0};
    for (const bool dark : {false, true}) {
        ThemedWindow themed(GalleryCase{dark, "en"});
        ASSERT_TRUE(themed.ready());
        auto* overlay = new QrScanOverlay;
        themed.scope().setChild(overlay);
        themed.window().resize(400, 700);
        themed.window().show();
        QApplication::processEvents();
        QImage picture(overlay->size(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        // DrawChildren without DrawWindowBackground leaves the black fill in place under the
        // overlay's own painting, so lightness at the sampled corner comes from the veil.
        overlay->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        lightness[dark] = picture.pixelColor(5, 5).lightnessF();
    }
    // Proves that a veil was painted at all; with nothing drawn both values would be 0 and the
    // comparison below would pass emptily.
    EXPECT_GT(lightness[0], 0.05);
    EXPECT_LE(lightness[1], lightness[0] + 0.02) << lightness[0] << " " << lightness[1];
}

// Pixels of an image within a small distance of a colour (antialiased edges aside).
int pixelsNear(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // fromRgba keeps the alpha channel, which the QColor constructor taking a QRgb would
            // drop, and the opacity test needs it.
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // The distance is the sum of the three channel differences. For a target of (200, 30,
            // 30), a pixel of (203, 28, 31) gives 3 + 2 + 1 = 6 and counts, while (204, 28, 31)
            // gives 7 and does not.
            if (c.alpha() > 250 && std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                                           std::abs(c.blue() - color.blue()) <= 6)
                ++count;
        }
    return count;
}

// The widgets are created before the scope exists and shown in light first, so colours fixed at
// that stage would surface after the switch as leftover light pixels.
TEST(KitThemeTest, AnimationsAndSpinnersBuiltInLightTakeTheDarkColoursAfterASwitch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrefersDarkGuard platformLight(false);
    auto store = await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("prefs.json"))));
    auto bloc = await(CompositionRoot::initSettingsBloc(store));
    bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::light)});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<SettingsIdle>(bloc->state()); }));
    QWidget window;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* state = new AppFeedbackState(QStringLiteral("Failed"), QStringLiteral(":/widgets/animations/error.json"),
                                       AppFeedbackState::Options{.isError = true, .onRetry = {}, .animationHeight = 80});
    AppActionButton::Options loading;
    loading.isLoading = true;
    auto* button = new AppActionButton(QStringLiteral("Save"), [] {}, loading);
    QWidget* loadingIndicator = makeLoadingIndicator(70);
    column->addWidget(state);
    column->addWidget(button);
    column->addWidget(loadingIndicator);
    auto* scope = new SettingsScope(bloc.get(), content, &window, SettingsScope::Options{.applyToApplication = false});
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(scope);
    window.resize(600, 500);
    window.show();
    auto* animation = state->findChild<LottieView*>(QStringLiteral("feedbackAnimation"));
    auto* spinner = button->findChild<AppSpinner*>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(spinner, nullptr);
    const ColorScheme light = scope->themeData().colorScheme;
    // Baseline for the later zero count: this frame does contain the light error colour, so its
    // absence after the switch means it was replaced.
    ASSERT_GT(pixelsNear(animation->renderFrame(animation->frameCount() / 2), light.error), 0);
    auto* loadingAnimation = dynamic_cast<LottieView*>(loadingIndicator);
    ASSERT_NE(loadingAnimation, nullptr);
    // Sums over frames spread through the animation, as the colour need not appear in one
    // particular frame. With 60 frames the step is 10 and frames 0 to 50 are sampled; with 4
    // frames 4 / 6 is 0, and max keeps the step at 1 so the loop ends.
    auto loadingPixels = [&](const QColor& c) {
        int n = 0;
        for (int f = 0; f < loadingAnimation->frameCount(); f += std::max(1, loadingAnimation->frameCount() / 6))
            n += pixelsNear(loadingAnimation->renderFrame(f), c);
        return n;
    };
    ASSERT_GT(loadingPixels(light.primary), 0);

    bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<SettingsIdle>(bloc->state()) && scope->isDark(); }));
    // Lets events queued by the switch run before frames are rendered.
    QApplication::processEvents();
    const ColorScheme dark = scope->themeData().colorScheme;
    // The pixel checks below want dark colours present and light ones gone, which cannot both hold
    // if the two schemes share a colour.
    ASSERT_NE(dark.error, light.error);
    ASSERT_NE(dark.onPrimary, light.onPrimary);
    const QImage frame = animation->renderFrame(animation->frameCount() / 2);
    EXPECT_GT(pixelsNear(frame, dark.error), 0) << "the animation shows the dark error colour";
    EXPECT_EQ(pixelsNear(frame, light.error), 0) << "no layer keeps the light error colour";
    EXPECT_GT(loadingPixels(dark.primary), 0) << "the loading animation takes the dark primary colour";
    EXPECT_EQ(loadingPixels(light.primary), 0);
    EXPECT_EQ(spinner->color(), dark.onPrimary);
    // The getter above only reports a colour; grabbing the widget checks what it really paints.
    const QImage ring = spinner->grab().toImage();
    EXPECT_GT(pixelsNear(ring, dark.onPrimary), 0) << "the spinner paints in the dark on-primary colour";
    EXPECT_EQ(pixelsNear(ring, light.onPrimary), 0);
}

TEST(AppLoadingDialogTest, CoversTheWindowIgnoresClicksAndCloses) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    AppLoadingDialog* dialog = AppLoadingDialog::showLoading(&window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    // The dialog is a child of the window, so its geometry is in window coordinates and full cover
    // means equality with rect().
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_EQ(AppLoadingDialog::showLoading(&window), dialog);  // one at a time
    // The click lands near the dialog's corner, and the dialog must still be the window's current
    // one afterwards.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(AppLoadingDialog::current(&window), dialog);
    window.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), window.rect());
    AppLoadingDialog::hideLoading(&window);
    // No events are processed in between, so the lookup must stop finding the dialog as soon as
    // hideLoading returns.
    EXPECT_EQ(AppLoadingDialog::current(&window), nullptr);
}
}  // namespace
