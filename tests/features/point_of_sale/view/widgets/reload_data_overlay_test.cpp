/*
 * Plays the data engine against the reload overlay: a test pushes phases and progress rows through
 * captured listeners, moves a manual clock, and reads the status, texts and visible buttons.
 * Reloads started by the overlay come back to the fake engine, which notes their time and fails or
 * succeeds on a flag. Retries, elapsed seconds and climbing counts therefore run without real
 * waiting. The last group is different: it compares pixels and counts paints to check the picture
 * the overlay shows of the window beneath it, and there the entry animation runs in real time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/widgets/reload_data_overlay.h"
#include "features/point_of_sale/support/progress_rows.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "support/await.h"

using namespace std::chrono_literals;

namespace {
// A text as read: without the isolates that keep a time left to right.
QString asRead(QString text) { return text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]"))); }


using Rows = ReloadDataSource::ProgressRows;


// The engine's side: phase and progress pushed by the test, reloads that fail while `fail` holds.
struct FakeEngine {
    // Both listeners are empty until an overlay has subscribed, so a test must not push before one
    // is built.
    std::function<void(const QString&)> phase;
    std::function<void(const Rows&)> progress;
    // The clock reading at the start of each reload, which makes the retry schedule directly
    // comparable.
    std::vector<std::chrono::milliseconds> calls;
    bool fail = true;

    // The source keeps pointers to this engine and the clock, so both must outlive the overlay
    // that takes it.
    ReloadDataSource source(Clock& clock) {
        ReloadDataSource s;
        s.watchPhase = [this](QObject*, std::function<void(const QString&)> onValue) {
            phase = std::move(onValue);
            return db::WatchSubscription();
        };
        s.watchProgress = [this](QObject*, std::function<void(const Rows&)> onValue) {
            progress = std::move(onValue);
            return db::WatchSubscription();
        };
        s.reloadAll = [this, &clock]() -> QCoro::Task<Result<void>> {
            calls.push_back(clock.elapsed());
            // The flag is read at each call, so a test can let the first reloads fail and a later
            // one succeed.
            if (fail) co_return std::unexpected(Failure::of(QStringLiteral("offline"), QStringLiteral("offline")));
            co_return Result<void>{};
        };
        return s;
    }
};

class ReloadDataOverlayTest : public ::testing::Test {
protected:
    ReloadDataOverlayTest() {
        host.resize(1200, 800);
        // The host owns the overlay. It is declared after the clock and the engine, so it goes
        // first and takes the overlay along while both still exist.
        overlay = new ReloadDataOverlay(engine.source(clock), [this] { ++dismissed; }, clock, &host);
        host.show();
        // Ends the growing-in of the card at once, so that the tests meet it in its final place.
        overlay->finishEntry();
        QCoreApplication::processEvents();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    bool visible(const char* name) const {
        auto* w = overlay->findChild<QWidget*>(QString::fromLatin1(name));
        // Asks whether the widget shows within the overlay, whatever the state of the host. A name
        // that is not found also counts as not visible.
        return w && w->isVisibleTo(overlay);
    }

    ManualClock clock;
    FakeEngine engine;
    QWidget host;
    ReloadDataOverlay* overlay = nullptr;
    int dismissed = 0;
};

TEST(ReloadDataOverlayFormat, ElapsedTexts) {
    const std::vector<std::pair<qint64, const char*>> cases{
        {0, "0s"}, {59, "59s"}, {60, "1m 00s"}, {75, "1m 15s"}, {3600, "1h 00m 00s"}, {3605, "1h 00m 05s"}, {-4, "0s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ReloadDataOverlay::formatElapsed(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(ReloadDataOverlayFormat, OverallFraction) {
    std::map<QString, db::DatasetSyncProgressData> latest{{"items", progressRow("items", 30)}};
    std::map<QString, qint64> shown{{"items", 30}};
    // No total: the estimate is at least 100, so 30 shown count 30 / 100 of one third.
    EXPECT_NEAR(ReloadDataOverlay::overallPercent(ReloadStatus::loading, latest, shown), 0.1, 1e-9);
    // A complete dataset counts as one whole third: (1 + 0.3) / 3.
    latest["categories"] = progressRow("categories", 12, 12, true);
    EXPECT_NEAR(ReloadDataOverlay::overallPercent(ReloadStatus::loading, latest, shown), 1.3 / 3, 1e-9);
    latest["customers"] = progressRow("customers", 500, 500);
    shown["customers"] = 500;  // below complete: at most 0.99
    EXPECT_NEAR(ReloadDataOverlay::overallPercent(ReloadStatus::loading, latest, shown), (1 + 0.3 + 0.99) / 3, 1e-9);
    // A total of 0 that is not marked complete adds nothing, even with 500 still in the shown
    // counts, so the result is back at 1.3 / 3.
    latest["customers"] = progressRow("customers", 0, 0);
    EXPECT_NEAR(ReloadDataOverlay::overallPercent(ReloadStatus::loading, latest, shown), 1.3 / 3, 1e-9);
    // Idle and done decide the result alone: 0 despite the rows, 1 without any.
    EXPECT_EQ(ReloadDataOverlay::overallPercent(ReloadStatus::idle, latest, shown), 0);
    EXPECT_EQ(ReloadDataOverlay::overallPercent(ReloadStatus::done, {}, {}), 1);
    EXPECT_EQ(ReloadDataOverlay::displayName(QStringLiteral("items"), true), QStringLiteral("المنتجات"));
    // A name without a translation is shown as it is.
    EXPECT_EQ(ReloadDataOverlay::displayName(QStringLiteral("orders"), false), QStringLiteral("orders"));
}

TEST_F(ReloadDataOverlayTest, CompletedShowsAllAtOnce) {
    engine.progress({progressRow("categories", 10, 10, true), progressRow("items", 200, 200, true)});
    engine.phase(QStringLiteral("completed"));
    EXPECT_EQ(overlay->status(), ReloadStatus::done);
    EXPECT_EQ(overlay->percentText(), QStringLiteral("100%"));
    EXPECT_EQ(overlay->subtitleText(), QStringLiteral("All data loaded successfully"));
    EXPECT_EQ(overlay->statusLineText(), QStringLiteral("All data ready — you can open the point of sale"));
    EXPECT_TRUE(visible("reloadStart"));
    EXPECT_FALSE(visible("reloadRetry"));
    // Once done, neither the elapsed time nor a retry may leave a timer running.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ReloadDataOverlayTest, NotStartedIsIdleAndWaiting) {
    engine.phase(QStringLiteral("not_started"));
    engine.progress({});
    EXPECT_EQ(overlay->status(), ReloadStatus::idle);
    EXPECT_EQ(overlay->percentText(), QStringLiteral("0%"));
    EXPECT_EQ(overlay->statusLineText(), QString());
    const auto badges = overlay->findChildren<KitText*>(QStringLiteral("reloadRowBadge"));
    ASSERT_EQ(badges.size(), 3);
    // The three datasets have their rows before any progress arrives, each with a dash in place of
    // a count.
    for (KitText* badge : badges) EXPECT_EQ(badge->text(), QStringLiteral("—"));
    EXPECT_TRUE(visible("reloadStart"));
    EXPECT_FALSE(visible("reloadElapsed"));
}

TEST_F(ReloadDataOverlayTest, RetriesOnTheClockThenGivesUp) {
    overlay->startReload();
    settle();
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(overlay->status(), ReloadStatus::loading);
    // The retries come 5, 10, 20, 30 and 60 s after each failure.
    for (int i = 0; i < 130; ++i) {
        // Goes second by second and settles each time, because a retry is only scheduled after the
        // failed reload has come back. The 130 steps reach past the last attempt at 125 s.
        clock.advance(1s);
        settle();
    }
    // The delays add up from the first call: 5, then 5 + 10 = 15, 35, 65 and 125. The sixth
    // failure ends the attempts.
    const std::vector<std::chrono::milliseconds> expected{0s, 5s, 15s, 35s, 65s, 125s};
    EXPECT_EQ(engine.calls, expected);
    EXPECT_EQ(overlay->status(), ReloadStatus::failed);
    EXPECT_EQ(overlay->subtitleText(), QStringLiteral("Loading was cancelled"));
    EXPECT_EQ(overlay->statusLineText(), QStringLiteral("Loading cancelled — some data was not loaded"));
    EXPECT_TRUE(visible("reloadRetry"));
    EXPECT_FALSE(visible("reloadElapsed"));
    // Retry starts over with a fresh count.
    engine.fail = false;
    overlay->findChild<AppActionButton*>(QStringLiteral("reloadRetry"))->click();
    settle();
    // Six calls from before and one from the button. It succeeds, but the status stays at loading
    // because no completed phase has been pushed.
    EXPECT_EQ(engine.calls.size(), 7u);
    EXPECT_EQ(overlay->status(), ReloadStatus::loading);
    EXPECT_EQ(overlay->retryAttempt(), 0);
}

TEST_F(ReloadDataOverlayTest, ElapsedCountsWhileProgressArrives) {
    overlay->startReload();
    engine.fail = false;
    settle();
    for (int i = 0; i < 3; ++i) {
        clock.advance(1s);
        engine.progress({progressRow("categories", 5 + i, std::nullopt, false, clock.now())});
    }
    EXPECT_EQ(overlay->elapsedSeconds(), 3);
    EXPECT_EQ(asRead(overlay->elapsedText()), QStringLiteral("3s"));
    // No progress for 5 s: the clock stands.
    clock.advance(10s);
    // The last progress came at 3 s. Seconds 4 to 7 still count, and at 8 s the five without
    // progress are full, so the count rests at 7 although 13 have passed.
    EXPECT_EQ(overlay->elapsedSeconds(), 7);
}

TEST_F(ReloadDataOverlayTest, StalledForeignReloadOffersRetry) {
    // A reload started before the panel opened failed and left the phase "in_progress".
    engine.phase(QStringLiteral("in_progress"));
    engine.progress({progressRow("items", 40, 100, false, clock.now().addSecs(-30))});
    // The time is counted from the stamp of the row, so a reload found running shows the 30 s it
    // has already taken.
    EXPECT_EQ(overlay->elapsedSeconds(), 30);
    // The stall is measured from the arrival of the row and not from its old stamp: four seconds
    // are too few, the fifth brings the offer.
    clock.advance(4s);
    EXPECT_FALSE(overlay->retryOffered());
    EXPECT_TRUE(visible("reloadElapsed"));
    clock.advance(1s);
    EXPECT_TRUE(overlay->retryOffered());
    // The retry button takes the place of the elapsed time.
    EXPECT_TRUE(visible("reloadRetry"));
    EXPECT_FALSE(visible("reloadElapsed"));
    engine.fail = false;
    overlay->findChild<AppActionButton*>(QStringLiteral("reloadRetry"))->click();
    settle();
    // The earlier reload was not started here, so the only call is the one from the button.
    EXPECT_EQ(engine.calls.size(), 1u);
    EXPECT_FALSE(overlay->retryOffered());
    // Fresh progress keeps a foreign reload from counting as stalled.
    engine.phase(QStringLiteral("in_progress"));
    EXPECT_FALSE(overlay->retryOffered());
}

TEST_F(ReloadDataOverlayTest, CountsSettleThenClimb) {
    engine.phase(QStringLiteral("in_progress"));
    engine.progress({progressRow("items", 1000, 5000)});
    // The first count is shown as it is, without climbing from 0.
    EXPECT_EQ(overlay->shownCount(QStringLiteral("items")), 1000);
    engine.progress({progressRow("items", 1100, 5000)});
    EXPECT_EQ(overlay->shownCount(QStringLiteral("items")), 1000);
    clock.advance(50ms);
    // A higher count is approached in steps: after 50 ms 5 of the 100 new rows have been added.
    EXPECT_EQ(overlay->shownCount(QStringLiteral("items")), 1005);
    clock.advance(5s);
    // Five seconds are more than the climb needs, and it stops at the true count.
    EXPECT_EQ(overlay->shownCount(QStringLiteral("items")), 1100);
    // A complete row shows its count at once.
    engine.progress({progressRow("customers", 10, std::nullopt, false), progressRow("items", 5000, 5000, true)});
    EXPECT_EQ(overlay->shownCount(QStringLiteral("items")), 5000);
    // Items are complete, so the line names customers, which are still loading.
    EXPECT_EQ(overlay->statusLineText(), QStringLiteral("Loading Customers data…"));
    // A progress row stamped after the clock counts from 0.
    ManualClock later;
    FakeEngine other;
    QWidget host2;
    // Stands on the stack although it has a parent. Declared after the host, it is destroyed first
    // and leaves the host's children, so it is not deleted twice.
    ReloadDataOverlay fresh(other.source(later), {}, later, &host2);
    other.progress({progressRow("items", 1, std::nullopt, false, later.now().addSecs(120))});
    // A start two minutes ahead would give a negative time, which is held at 0.
    EXPECT_EQ(fresh.elapsedSeconds(), 0);
}

TEST_F(ReloadDataOverlayTest, OnlyTheScrimDismisses) {
    const QPoint card = overlay->card()->geometry().center();
    // The click goes to the overlay itself at a point over the card, so the overlay has to tell
    // the two apart by position.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, card);
    QMouseEvent onCard(QEvent::MouseButtonPress, QPointF(overlay->card()->rect().center()), overlay->mapToGlobal(card),
                       Qt::LeftButton, Qt::LeftButton, {});
    // This press goes to the card. If the card let it through, Qt would pass it on to the overlay,
    // which could take it for a press on the scrim.
    QApplication::sendEvent(overlay->card(), &onCard);
    EXPECT_EQ(dismissed, 0);
    // A press alone dismisses; no release is needed.
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(ReloadDataOverlayTest, ClosingDropsAPendingRetry) {
    overlay->startReload();
    settle();
    ASSERT_EQ(engine.calls.size(), 1u);
    // The failed first reload has a retry due after 5 s. Deleting the overlay must cancel it, or
    // the clock would call into a destroyed object.
    delete overlay;
    overlay = nullptr;
    clock.advance(120s);
    settle();
    EXPECT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A widget that counts its paints, over a filled background.
class PaintProbe : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        // Leaves a margin of 4 pixels unpainted, so the page shows through around the probe and
        // the picture has to combine both levels.
        QPainter(this).fillRect(rect().adjusted(4, 4, -4, -4), QColor(0x22, 0x88, 0x44));
    }
};

QWidget* filled(QWidget* parent, QColor colour, QRect geometry) {
    auto* widget = new QWidget(parent);
    // A plain child widget paints no background of its own; without this the colour in the palette
    // would not appear.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setGeometry(geometry);
    return widget;
}

int largestGap(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // 256 is more than two channel values can differ by, so images of unequal size fail any
    // tolerance.
    if (x.size() != y.size()) return 256;
    int gap = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            gap = std::max({gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return gap;
}

// A window with something on each level beneath where the overlay will stand: the window's own
// background, a filled page holding a text and a probe; and two widgets above the overlay.
struct Backdrop : ::testing::Test {
    ManualClock clock;
    FakeEngine engine;
    QWidget window;
    QWidget* page = nullptr;
    PaintProbe* probe = nullptr;
    ReloadDataOverlay* overlay = nullptr;

    Backdrop() {
        window.resize(640, 420);
        filled(&window, QColor(0xee, 0xdd, 0x11), QRect(0, 0, 120, 420));
        // Overlaps the strip on the left by 20 pixels and, being created later, covers it there.
        page = filled(&window, QColor(0x30, 0x40, 0x90), QRect(100, 10, 520, 400));
        auto* text = new QLabel(QStringLiteral("Beneath the overlay"), page);
        text->setGeometry(20, 20, 240, 30);
        probe = new PaintProbe(page);
        probe->setGeometry(60, 120, 200, 120);
        window.show();
        QCoreApplication::processEvents();
    }
    // The overlay as the shell shows it, over the page, with the widgets above it.
    void showOverlay() {
        overlay = new ReloadDataOverlay(engine.source(clock), {}, clock, page);
        filled(page, Qt::red, QRect(400, 300, 60, 60))->show();
        // Widgets added to a window that is already visible stay hidden until they are shown.
        filled(&window, Qt::magenta, QRect(80, 200, 60, 60))->show();
        overlay->show();
        overlay->raise();
        QCoreApplication::processEvents();
    }
};

TEST_F(Backdrop, IsWhatLiesBeneathTheOverlay) {
    // Taken before the overlay and the two extra widgets exist, so the expected picture contains
    // none of them.
    const QImage beneath = window.grab(page->geometry()).toImage();
    showOverlay();
    ASSERT_FALSE(overlay->backdrop().isNull());
    EXPECT_EQ(overlay->backdrop().size(), page->size());
    // One step per colour channel is allowed for rounding.
    EXPECT_LE(largestGap(overlay->backdrop().toImage(), beneath), 1);
}

// While the card grows in, updates beneath the overlay paint nothing; once it has grown in, the
// window beneath is painted again and the overlay draws over the live window.
TEST_F(Backdrop, StandsInForTheWindowBeneathOnlyWhileTheCardGrowsIn) {
    showOverlay();
    ASSERT_FALSE(overlay->backdrop().isNull());
    // The attribute tells Qt that the overlay covers its whole area, so what lies beneath need not
    // be painted.
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_OpaquePaintEvent));
    // Drops the paints from showing the window, so that only those during the growing-in count.
    probe->paints = 0;
    probe->update();
    overlay->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->paints, 0);
    // Nothing advances the manual clock here: the growing-in takes real time, hence the wait of up
    // to five seconds.
    ASSERT_TRUE(test_support::waitUntil([&] { return overlay->backdrop().isNull(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_OpaquePaintEvent));
    // The test asks for no further update, so this paint comes from the overlay giving up its
    // picture.
    ASSERT_TRUE(test_support::waitUntil([&] { return probe->paints > 0; }));
}

}  // namespace
