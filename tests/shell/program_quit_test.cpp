#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/services/update/launch_update_helper.h"
#include "core/services/update/update_checker.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/sanitizer.h"
#include "main_host_window.h"


namespace {

// The built program on an empty profile of its own, offscreen, asked to quit a moment after its window
// shows (the session's start has opened the database by then); with `slowResolver`, every host-name
// lookup it starts is still in flight when it quits.
class ProgramRun {
public:
    explicit ProgramRun(const QString& how, bool slowResolver = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (slowResolver) {
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_RESOLVER));
            // The preloaded module comes before the sanitizer's runtime, which refuses that unless told.
            if (test_support::underAddressSanitizer)
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                   environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        }
        environment.insert(QStringLiteral("VANTO_QUIT_WHEN_SHOWN"), how + QStringLiteral(",1000"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = profile_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(VANTO_PROGRAM), {});
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits for the program to ask itself to quit; then the time until it ended.
    std::optional<qint64> msFromQuitToEnd() {
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("quit requested\n") && waited.elapsed() < 60'000 && process_.state() != QProcess::NotRunning)
            if (process_.waitForReadyRead(1000)) out += process_.readAllStandardOutput();
        if (!out.contains("quit requested\n")) return std::nullopt;
        QElapsedTimer quitting;
        quitting.start();
        if (!process_.waitForFinished(10'000)) return std::nullopt;
        return quitting.elapsed();
    }

    QProcess& process() { return process_; }
    // The files the run left next to its database file.
    QStringList databaseFiles() const {
        QStringList found;
        QDirIterator it(profile_.path(), {QStringLiteral("db.sqlite*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QFileInfo(it.next()).fileName();
        found.sort();
        return found;
    }

private:
    QTemporaryDir profile_;
    QProcess process_;
};

TEST(ProgramQuitTest, TheQuitItemAndClosingTheWindowEndTheProgramWithinHalfASecond) {
    for (const bool slowResolver : {false, true}) {
        for (const QString& how : {QStringLiteral("menu"), QStringLiteral("close")}) {
            SCOPED_TRACE(how.toStdString() + (slowResolver ? " with a slow resolver" : ""));
            ProgramRun run(how, slowResolver);
            const std::optional<qint64> ms = run.msFromQuitToEnd();
            ASSERT_TRUE(ms.has_value()) << "the program did not end; its errors:\n"
                                        << run.process().readAllStandardError().toStdString();
            EXPECT_LT(*ms, 500);
            EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.process().exitCode(), 0) << run.process().readAllStandardError().toStdString();
            // The database was opened by the session's start and closed whole: no write-ahead log is left.
            EXPECT_EQ(run.databaseFiles(), QStringList{QStringLiteral("db.sqlite")});
        }
    }
}

// The platform's quit shortcut is the Quit item's: it closes the window, which ends the run.
TEST(MainHostWindowTest, TheQuitShortcutClosesTheWindow) {
    UpdateChecker updater(QStringLiteral("1.0.0"), Clock::system());
    MainHostWindow window(updater);
    const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Quit);
    EXPECT_EQ(window.quitAction()->shortcuts(),
              platform.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : platform);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

// "Check for Updates…" is the first item of the application menu (there is no About item to stand
// under), and choosing it asks the update feed and tells the user what it found.
TEST(MainHostWindowTest, CheckForUpdatesLeadsTheApplicationMenuAndAsksTheFeed) {
    LoopbackHttpServer feed;
    feed.on(QStringLiteral("GET"), QLatin1StringView(LaunchUpdateHelper::feedPath),
            LoopbackHttpServer::Response{200, QByteArrayLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
  <item><title>Release 1.4.0</title><sparkle:version>1.4.0</sparkle:version>
    <sparkle:shortVersionString>1.4.0</sparkle:shortVersionString>
    <enclosure url="/downloads/app-1.4.0.zip" type="application/octet-stream"/></item>
</channel></rss>)"),
                                         "application/rss+xml", {}, {}});
    UpdateChecker updater(QStringLiteral("1.0.0"), Clock::system());
    test_support::await(updater.setFeedUrl(QUrl(feed.baseUrl() + QLatin1StringView(LaunchUpdateHelper::feedPath))));
    MainHostWindow window(updater);

    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    QMenu* appMenu = menus.first()->menu();
    ASSERT_NE(appMenu, nullptr);
    EXPECT_EQ(appMenu->objectName(), QStringLiteral("applicationMenu"));
    ASSERT_FALSE(appMenu->actions().isEmpty());
    QAction* item = appMenu->actions().first();
    EXPECT_EQ(item, window.checkForUpdatesAction());
    EXPECT_EQ(item->text(), QStringLiteral("Check for Updates\u2026"));
    EXPECT_TRUE(item->shortcut().isEmpty());

    item->trigger();
    QMessageBox* notice = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
        notice = window.findChild<QMessageBox*>(QStringLiteral("updateNotice"));
        return notice && notice->isVisible();
    }));
    EXPECT_EQ(notice->text(), QStringLiteral("Version 1.4.0 is available (you have 1.0.0)."));
    ASSERT_EQ(feed.requests().size(), 1u);
    EXPECT_EQ(feed.requests().front().path, QLatin1StringView(LaunchUpdateHelper::feedPath));
}

}  // namespace
