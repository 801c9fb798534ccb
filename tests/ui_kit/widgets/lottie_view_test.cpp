/*
 * Loads a small sample animation into LottieView from a file or from bytes, then checks the
 * colours of rendered frames and when playback starts and stops. Playback depends on the reduced
 * motion setting, so each half of the second test holds its own guard for it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/await.h"
#include "support/lottie_samples.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/lottie_view.h"

namespace {
using test_support::kSquareLottie;

TEST(LottieViewTest, PrimaryLayersTakeTheFirstColour) {
    QTemporaryDir dir;
    const QString path = dir.filePath("square.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSquareLottie);
    // Closing writes out the buffered bytes before the view reads the path.
    file.close();

    LottieView plain(path, QSize(20, 20));
    ASSERT_TRUE(plain.isLoaded());
    EXPECT_EQ(plain.renderFrame(0).pixelColor(10, 10), QColor(Qt::black));

    // The centre pixel must take the first of the two colours, red, and nothing of the blue.
    LottieView tinted(path, QSize(20, 20), ColorLottieDelegates{QColor(255, 0, 0), QColor(0, 0, 255)});
    const QColor center = tinted.renderFrame(0).pixelColor(10, 10);
    EXPECT_EQ(center.red(), 255);
    EXPECT_EQ(center.blue(), 0);

    LottieView missing(dir.filePath("none.json"), QSize(20, 20));
    EXPECT_FALSE(missing.isLoaded());
    // A view that failed to load still renders a frame, a transparent one.
    EXPECT_EQ(missing.renderFrame(0).pixelColor(1, 1).alpha(), 0);
}
// Three frames at 60 per second: a single play ends within 50 ms.
QByteArray shortAnimation() {
    QByteArray text(kSquareLottie);
    // Both replacements need the sample's exact text; if that changes, replace does nothing and
    // the animation keeps its length.
    text.replace("\"fr\":30", "\"fr\":60");
    text.replace("\"op\":30", "\"op\":3");
    return text;
}

TEST(LottieViewTest, ASinglePlayStopsOnItsLastFrameAndReducedMotionStartsThere) {
    {
        ReduceMotionGuard motion(false);
        LottieView view(QString(), QSize(20, 20));
        ASSERT_TRUE(view.setData(shortAnimation(), QStringLiteral("short")));
        view.setPlayback(LottiePlayback::once);
        view.show();
        EXPECT_TRUE(view.isPlaying());
        EXPECT_EQ(view.currentFrame(), 0);
        ASSERT_TRUE(test_support::waitUntil([&] { return !view.isPlaying(); }));
        // Frames count from 0, so the last is frameCount - 1.
        EXPECT_EQ(view.currentFrame(), view.frameCount() - 1);
        view.hide();
        view.show();
        EXPECT_FALSE(view.isPlaying()) << "a single play is not repeated when shown again";
    }
    {
        ReduceMotionGuard motion(true);
        LottieView loop(QString(), QSize(20, 20));
        ASSERT_TRUE(loop.setData(shortAnimation(), QStringLiteral("short")));
        loop.show();
        // With reduced motion, showing the view does not start it and it rests on frame 0.
        EXPECT_FALSE(loop.isPlaying());
        EXPECT_EQ(loop.currentFrame(), 0);
    }
    EXPECT_FALSE(LottieView(QString(), QSize(20, 20)).setData("not lottie", QStringLiteral("bad")));
}

}  // namespace
