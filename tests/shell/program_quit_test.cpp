#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/helpers/clock.h"
#include "core/services/update/launch_update_helper.h"
#include "core/services/update/update_checker.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/sanitizer.h"
#include "support/window_waits.h"
#include "main_host_window.h"

using namespace std::chrono_literals;

namespace {

// The built program on an empty profile of its own, offscreen, asked to quit when the test writes a line
// to it; with `slowResolver`, every host-name lookup
// it starts is held until releaseResolver(), so it is still in flight when the program quits.
class ProgramRun {
public:
    explicit ProgramRun(const QString& how, bool slowResolver = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (slowResolver) {
            holdResolver();
            environment.insert(QStringLiteral("VANTO_SLOW_RESOLVER_GATE"), gatePath());
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_RESOLVER));
            // The preloaded module comes before the sanitizer's runtime, which refuses that unless told.
            if (test_support::underAddressSanitizer)
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                   environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        }
        environment.insert(QStringLiteral("VANTO_QUIT_WHEN_SHOWN"), how + QStringLiteral(",stdin"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = profile_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            output_ += process_.readAllStandardOutput();
            if (!quitting_.isValid() && output_.contains("quit requested\n")) quitting_.start();
        });
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { errors_ += process_.readAllStandardError(); });
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { watchDataFolder(); });
        watchDataFolder();
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(VANTO_PROGRAM), {});
    }
    ~ProgramRun() {
        releaseResolver();
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Lets every held lookup go, and those started later fail at once.
    void releaseResolver() {
        if (gate_ >= 0) ::close(gate_);
        gate_ = -1;
    }

    // Woken by the watch on the data folder, or by the program's end.
    bool waitForDatabaseFile() {
        return test_support::waitUntil([this] { return QFileInfo::exists(databasePath()) || ended(); }, 60s) &&
               QFileInfo::exists(databasePath());
    }
    // Woken by what the program writes to its standard error, or by its end.
    bool waitForHeldLookup() {
        const auto held = [this] { return errors_.contains("slow resolver: holding "); };
        return test_support::waitUntil([&] { return held() || ended(); }, 60s) && held();
    }

    // Asks the program to quit; then the time from its saying it quits until it ended.
    std::optional<qint64> msFromQuitToEnd() {
        process_.write("quit\n");
        if (!test_support::waitUntil([this] { return quitting_.isValid() || ended(); }, 60s) || !quitting_.isValid())
            return std::nullopt;
        if (!process_.waitForFinished(10'000)) return std::nullopt;
        return quitting_.elapsed();
    }

    QProcess& process() { return process_; }
    QByteArray errors() {
        errors_ += process_.readAllStandardError();
        return errors_;
    }
    // The files the run left next to its database file.
    QStringList databaseFiles() const {
        QStringList found;
        QDirIterator it(profile_.path(), {QStringLiteral("db.sqlite*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QFileInfo(it.next()).fileName();
        found.sort();
        return found;
    }

private:
    bool ended() const { return process_.state() == QProcess::NotRunning; }
    QString dataFolder() const { return profile_.filePath(QStringLiteral("xdg_data_home/Vanto/vanto_dudedev")); }
    QString databasePath() const { return dataFolder() + QStringLiteral("/db.sqlite"); }
    // Watches the deepest folder on the way to the data folder that exists, again as the program makes
    // the next; a folder made before its parent's watch began is found by looking again after it.
    void watchDataFolder() {
        for (;;) {
            QString folder = dataFolder();
            while (!QFileInfo(folder).isDir()) folder = QFileInfo(folder).path();
            if (watcher_.directories().contains(folder)) return;
            watcher_.addPath(folder);
        }
    }
    QString gatePath() const { return profile_.filePath(QStringLiteral("resolver_gate")); }
    // The held lookups read the gate, a FIFO, until its last writer (this one) closes it. The program
    // must not inherit the writer, or closing it here would not let them go.
    void holdResolver() {
        const QByteArray path = QFile::encodeName(gatePath());
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << std::strerror(errno);
        // Opening for writing alone waits for a reader: the gate is opened for reading first, for a moment.
        const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        gate_ = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ::close(reader);
        ASSERT_GE(gate_, 0) << std::strerror(errno);
    }

    QTemporaryDir profile_;
    QFileSystemWatcher watcher_;
    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
    QElapsedTimer quitting_;
    int gate_ = -1;
};

TEST(ProgramQuitTest, TheQuitItemAndClosingTheWindowEndTheProgramWithinHalfASecond) {
    for (const bool slowResolver : {false, true}) {
        for (const QString& how : {QStringLiteral("menu"), QStringLiteral("close")}) {
            SCOPED_TRACE(how.toStdString() + (slowResolver ? " with a slow resolver" : ""));
            ProgramRun run(how, slowResolver);
            // The session's start is opening the database (its schema is still being made), and with the
            // slow resolver a lookup is held.
            ASSERT_TRUE(run.waitForDatabaseFile()) << "no database file; its errors:\n" << run.errors().toStdString();
            if (slowResolver) {
                ASSERT_TRUE(run.waitForHeldLookup()) << "no lookup held; its errors:\n" << run.errors().toStdString();
            }
            const std::optional<qint64> ms = run.msFromQuitToEnd();
            run.releaseResolver();
            const QByteArray errors = run.errors();
            ASSERT_TRUE(ms.has_value()) << "the program did not end; its errors:\n" << errors.toStdString();
            EXPECT_LT(*ms, 500);
            EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.process().exitCode(), 0) << errors.toStdString();
            // The calls in flight finished and the database was closed whole: no log or journal is left.
            EXPECT_EQ(run.databaseFiles().join(QLatin1Char(' ')).toStdString(), "db.sqlite");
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
    ASSERT_TRUE(test_support::waitUntilActive(window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(test_support::waitUntil([&] { return !window.isVisible(); }, 2s));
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
