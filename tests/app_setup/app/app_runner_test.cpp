/*
 * Runs a whole start-up in a real window and checks what it leaves behind in the window, the boot
 * report and the root logger. The fixture builds the standard boot steps over its own registry and
 * a loopback feed; a test may swap one step, and the runner is then made from them on the first
 * call of runner(), so the tests put their changes in place before that call. Failing steps lead
 * to the fallback screen, whose retry button continues the same runner and report. The last tests
 * check the fallback screen and the window centring on their own.
 */
#include "app_setup/app/app_runner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <stdexcept>

#include "app_setup/app/app.h"
#include "app_setup/app/initialization_failed_app.h"
#include "app_setup/app/material_context.h"
#include "app_setup/app/window_manager_handler.h"
#include "core/helpers/clock.h"
#include "core/services/logging/error_plumbing.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/update/launch_update_helper.h"
#include "injection_container/boot_steps.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/temp_profile.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"

using namespace std::chrono_literals;

namespace {

// What the report holds when the deps step throws: the failing phase is still recorded, and
// nothing after it.
const QStringList bootPhases{"errors", "date-formatting", "platform", "deps"};
// The order matters, because the lists are compared whole and the logged lines are matched to them
// by position.
const QStringList allPhases{"errors", "date-formatting", "platform", "deps", "update-check", "compose"};

// Drops the durations, which differ from run to run, and keeps the report's order so that a phase
// that is missing, repeated or out of place shows up in the comparison.
QStringList phaseNames(const BootReport& report) {
    QStringList names;
    for (const auto& [name, duration] : report.phases()) names << name;
    return names;
}

// A start-up in a fresh window, with an empty profile and the update feed on loopback.
class AppRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A well-formed feed with no items, so the check gets an answer that offers no release.
        server.on(QStringLiteral("GET"), QLatin1StringView(LaunchUpdateHelper::feedPath),
                  LoopbackHttpServer::Response{200, "<rss><channel></channel></rss>", "application/rss+xml", {}, {}});
        // Messages are kept in the order they arrive, which lets the tests compare positions as
        // well as contents.
        connection = QObject::connect(&LoggerLogging::root(), &Logger::logs,
                                      [this](const LogMessage& message) { logs.push_back(message); });
        steps = boot_steps::standard(services);
        // Stands in for the standard step so that the check asks the loopback feed. The count goes
        // up when a check is started, whether or not its request is ever answered.
        steps.triggerUpdateCheck = [this](UpdateChecker& checker) {
            ++updateChecks;
            boot_steps::triggerUpdateCheck(checker, QUrl(server.baseUrl() + QLatin1StringView(LaunchUpdateHelper::feedPath)),
                                           boot_steps::updateFailureReporter(services));
        };
        steps.initDependencies = [this] {  // the registry without the trusted-time sync (no NTP here)
            ++depsRuns;
            return injection_container::init(services);
        };
    }
    void TearDown() override {
        // The logging lambda writes into this fixture, so it has to be disconnected before the
        // fixture's members are destroyed; the root logger does not belong to the fixture.
        QObject::disconnect(connection);
        uninstallErrorPlumbing();
    }

    // Builds the runner on the first call and returns that same one afterwards. It takes steps and
    // manualCheck as they are at that moment, which is why this is not done in SetUp: a test body
    // would be too late to replace a step.
    AppRunner& runner() {
        if (!runner_)
            runner_ = std::make_unique<AppRunner>(QStringList{}, report, PlatformServices{&window, &updater, manualCheck}, steps);
        return *runner_;
    }

    // Position of the first message that equals the text exactly, or -1 when there is none.
    // Callers that use the result as an index check it against 0 first.
    int indexOf(const QString& message) const {
        for (std::size_t i = 0; i < logs.size(); ++i)
            if (logs[i].message == message) return static_cast<int>(i);
        return -1;
    }
    // Matches by prefix, since some messages end in a duration that no test can predict.
    int countOf(const QString& prefix) const {
        return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                              [&](const LogMessage& m) { return m.message.startsWith(prefix); }));
    }
    // The grab renders the widget itself, and the folder comes from a string macro joined to the
    // file name at compile time.
    void saveScreenshot(const QString& name) {
        window.grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/%1.png").arg(name));
    }

    TempProfile profile;
    ServiceLocator services;  // this start's own registry
    LoopbackHttpServer server;
    ManualClock clock;
    UpdateChecker updater{QStringLiteral("1.0.0"), clock};
    QMainWindow window;
    // Filled in by the runner and read by the tests after the run, across a retry too.
    BootReport report;
    BootSteps steps;
    std::vector<LogMessage> logs;
    QMetaObject::Connection connection;
    int depsRuns = 0;
    int updateChecks = 0;
    std::function<QCoro::Task<>()> manualCheck;  // the program's menu-bar check

private:
    // Declared last, so it is destroyed first, while the window, the updater, the report and the
    // registry it was built on still exist.
    std::unique_ptr<AppRunner> runner_;
};

TEST_F(AppRunnerTest, AStartLogsTheBootReportAndShowsTheRootInTheWindow) {
    test_support::await(runner().run());

    // The index of the report's heading, or logs.size() when it was never logged; the assertion
    // below stops the test in that case before the index is used.
    const int first = static_cast<int>(std::find_if(logs.begin(), logs.end(), [](const LogMessage& m) {
                                           return m.message.startsWith(QStringLiteral("Boot complete in "));
                                       }) - logs.begin());
    ASSERT_LT(first, static_cast<int>(logs.size()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Boot complete in \\d+ms$")).match(logs[first].message).hasMatch());
    // Room for the heading and the six phase lines. With the heading at 10, the phases are at 11
    // to 16, so the log needs at least 17 entries.
    ASSERT_GE(static_cast<int>(logs.size()), first + 7);
    for (int i = 0; i < allPhases.size(); ++i) {
        const QString& line = logs[first + 1 + i].message;
        // Names are padded to 28 columns, so "deps" is followed by 24 spaces, then one more space
        // and the duration. Escaping keeps the hyphens and spaces of the name literal in the
        // pattern.
        const QRegularExpression pattern(QStringLiteral("^  \u2022 ") +
                                         QRegularExpression::escape(allPhases[i].leftJustified(28)) +
                                         QStringLiteral(" \\d+ms$"));
        EXPECT_TRUE(pattern.match(line).hasMatch()) << line.toStdString();
        EXPECT_EQ(logs[first + 1 + i].level, LoggerLevel::info);
    }
    EXPECT_EQ(phaseNames(report), allPhases);

    // The composition ran, then the root took the window.
    EXPECT_GE(indexOf(QStringLiteral("Initializing dependencies...")), 0);
    EXPECT_LT(indexOf(QStringLiteral("Dependencies initialized")), first);
    // The cast gives null for the fallback screen as well as for an empty window, so this tells a
    // full start from a failed one.
    ASSERT_NE(qobject_cast<App*>(window.centralWidget()), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(runner().binding()->isFirstFrameDeferred());
    ASSERT_NE(runner().errorTracking(), nullptr);
    EXPECT_FALSE(runner().errorTracking()->isReporting());  // no DSN in the development configuration

    // The update check ran in the background against the feed only.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().path, QLatin1StringView(LaunchUpdateHelper::feedPath));
    saveScreenshot(QStringLiteral("app_runner_root"));
}

// The update check the root's chrome runs (the settings menu's, the compact drawer's) is the
// manual check the program hands over with its window.
TEST_F(AppRunnerTest, TheChromesUpdateCheckIsTheProgramsManualCheck) {
    int manualChecks = 0;
    // Has to be set before the first runner() call, which hands manualCheck over. The co_return
    // makes the lambda a coroutine that finishes at once.
    manualCheck = [&manualChecks]() -> QCoro::Task<> {
        ++manualChecks;
        co_return;
    };
    test_support::await(runner().run());
    auto* root = window.findChild<MaterialContext*>();
    ASSERT_NE(root, nullptr);
    ChromeHooks* hooks = ChromeHooks::maybeOf(root);
    // Both parts are checked because calling an empty function object would throw instead of
    // failing the test cleanly.
    ASSERT_TRUE(hooks && hooks->checkForUpdate);
    test_support::await(hooks->checkForUpdate());
    EXPECT_EQ(manualChecks, 1);
}

TEST_F(AppRunnerTest, TheWindowIsSetUpButNotShownBeforeTheLaunchEnds) {
    // Starts as true, so the test also fails if the compose step is never run.
    bool visibleDuringCompose = true;
    // Compose is the last phase, so a window still hidden here was hidden for the whole launch.
    // The step then goes on to the standard one with the same registry, and the start ends
    // normally.
    steps.composeDependencies = [this, &visibleDuringCompose](ErrorTrackingManager* manager) {
        visibleDuringCompose = window.isVisible();
        return boot_steps::composeDependencies(manager, services);
    };
    test_support::await(runner().run());

    EXPECT_FALSE(visibleDuringCompose);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VANTO Dudedev"));
    EXPECT_EQ(window.size(), QSize(1400, 950));
    EXPECT_EQ(window.minimumSize(), QSize(1300, 900));
    EXPECT_EQ(window.maximumSize(), QSize(1920, 1080));
    // Activation is granted by the window system and arrives as an event, so it has to be waited
    // for.
    EXPECT_TRUE(test_support::waitUntil([this] { return QApplication::activeWindow() == &window; }));
}

TEST_F(AppRunnerTest, ADepsFailureShowsTheFallbackWithoutRetry) {
    // The co_return is never reached but is needed: it makes the lambda a coroutine, so the
    // exception is kept in the task and comes out where the task is awaited, not at the call.
    steps.initDependencies = []() -> QCoro::Task<> {
        throw std::runtime_error("the registry could not be filled");
        co_return;
    };
    test_support::await(runner().run());

    auto* fallback = qobject_cast<InitializationFailedApp*>(window.centralWidget());
    ASSERT_NE(fallback, nullptr);
    // A failure while the registry is being filled gives a screen with no way to retry; the button
    // is not merely disabled, it does not exist.
    EXPECT_FALSE(fallback->canRetry());
    EXPECT_EQ(fallback->findChild<QToolButton*>(QStringLiteral("initializationRetryButton")), nullptr);
    EXPECT_EQ(fallback->findChild<QLabel*>(QStringLiteral("initializationFailedTitle"))->text(),
              QStringLiteral("Initialization failed"));
    EXPECT_EQ(fallback->findChild<QLabel*>(QStringLiteral("initializationFailedError"))->text(),
              QStringLiteral("the registry could not be filled"));
    EXPECT_TRUE(fallback->findChild<QLabel*>(QStringLiteral("initializationFailedStack"))->text().contains(
        QStringLiteral("deps")));

    // The phases stop at deps, so the heading of a completed boot is absent and the update check,
    // which comes after deps, was not started.
    EXPECT_EQ(phaseNames(report), bootPhases);
    EXPECT_EQ(countOf(QStringLiteral("Boot complete in ")), 0);
    const int failed = indexOf(QStringLiteral("Boot failed"));
    ASSERT_GE(failed, 0);
    // The message stays fixed and the exception's text travels in the record's error field.
    EXPECT_EQ(logs[failed].level, LoggerLevel::error);
    EXPECT_EQ(logs[failed].error, QStringLiteral("the registry could not be filled"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(updateChecks, 0);
    saveScreenshot(QStringLiteral("initialization_failed_boot"));
}

TEST_F(AppRunnerTest, AComposeFailureOffersRetryAndASuccessfulRetryShowsTheRoot) {
    int composeRuns = 0;
    steps.composeDependencies = [this, &composeRuns](ErrorTrackingManager* manager) -> QCoro::Task<CompositionResult> {
        // The first run counts to 1 and throws; the retry counts to 2 and goes on to the standard
        // step.
        if (++composeRuns == 1) throw std::runtime_error("settings could not be read");
        co_return co_await boot_steps::composeDependencies(manager, services);
    };
    test_support::await(runner().run());

    auto* fallback = qobject_cast<InitializationFailedApp*>(window.centralWidget());
    ASSERT_NE(fallback, nullptr);
    auto* retry = fallback->findChild<QToolButton*>(QStringLiteral("initializationRetryButton"));
    ASSERT_NE(retry, nullptr);
    EXPECT_GE(indexOf(QStringLiteral("Launch failed")), 0);
    EXPECT_EQ(countOf(QStringLiteral("Boot complete in ")), 0);
    EXPECT_TRUE(window.isVisible());
    saveScreenshot(QStringLiteral("initialization_failed_launch"));

    // Kept so that the report can be shown to continue after the retry with its first start time.
    const auto startedAt = report.startTime();
    retry->click();
    // The retry goes on as a coroutine after the click returns, so the root is waited for.
    ASSERT_TRUE(test_support::waitUntil([this] { return qobject_cast<App*>(window.centralWidget()) != nullptr; }));

    EXPECT_EQ(composeRuns, 2);
    // The update check comes before compose in the launch, and the retry repeats both, whereas
    // deps is not run again.
    EXPECT_EQ(updateChecks, 2);
    EXPECT_EQ(depsRuns, 1);  // the registry is filled once: no duplicate registration on retry
    // Although two phases ran twice, the report lists each name once and in the usual order.
    EXPECT_EQ(phaseNames(report), allPhases);
    EXPECT_EQ(report.startTime(), startedAt);
    EXPECT_EQ(countOf(QStringLiteral("Boot complete in ")), 1);
    // One line for each of the six phases, so the failed first attempt logged no phase lines of
    // its own.
    EXPECT_EQ(countOf(QStringLiteral("  \u2022 ")), 6);
}

TEST_F(AppRunnerTest, AFallbackRetryThatFailsAgainShowsANewFallback) {
    steps.composeDependencies = [](ErrorTrackingManager*) -> QCoro::Task<CompositionResult> {
        throw std::runtime_error("still broken");
        co_return CompositionResult{};
    };
    test_support::await(runner().run());
    // A guarded pointer, because the first screen is destroyed during the retry; it turns null
    // then, where a plain pointer would dangle.
    QPointer<InitializationFailedApp> first = qobject_cast<InitializationFailedApp*>(window.centralWidget());
    ASSERT_TRUE(first);
    first->findChild<QToolButton*>(QStringLiteral("initializationRetryButton"))->click();
    // The new screen could have the same type as the old one, so the old one's destruction is the
    // sign that the retry has finished failing.
    ASSERT_TRUE(test_support::waitUntil([&first] { return first.isNull(); }));
    auto* second = qobject_cast<InitializationFailedApp*>(window.centralWidget());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->canRetry());
    EXPECT_EQ(countOf(QStringLiteral("Launch failed")), 2);
}

TEST(InitializationFailedAppTest, ShowsTheErrorInTheErrorColourAndTheTraceBelowIt) {
    InitializationFailedApp app(QStringLiteral("boom"), QStringLiteral("runtime_error: boom\n    at deps"));
    auto* error = app.findChild<QLabel*>(QStringLiteral("initializationFailedError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->palette().color(QPalette::WindowText), InitializationFailedApp::errorColor());
    auto* stack = app.findChild<QLabel*>(QStringLiteral("initializationFailedStack"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->text(), QStringLiteral("runtime_error: boom\n    at deps"));
    EXPECT_EQ(stack->contentsMargins(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(app.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(InitializationFailedAppTest, RetryingIsTrueWhileTheRetryRuns) {
    ManualClock clock;
    std::vector<bool> changes;
    // The retry stays suspended until the manual clock is moved on by a second, which gives the
    // test a steady moment in which to see it running.
    InitializationFailedApp app(QStringLiteral("boom"), {}, [&clock]() -> QCoro::Task<> { co_await clock.sleep(1s); });
    QObject::connect(&app, &InitializationFailedApp::retryingChanged, [&changes](bool r) { changes.push_back(r); });
    app.findChild<QToolButton*>(QStringLiteral("initializationRetryButton"))->click();
    EXPECT_TRUE(app.isRetrying());
    // Resumes the sleeping retry within this call, so the state can be read on the next line
    // without running an event loop.
    clock.advance(1s);
    EXPECT_FALSE(app.isRetrying());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(WindowManagerHandlerTest, CentresTheWindowOnItsScreen) {
    QWidget window;
    window.resize(400, 300);
    WindowManagerHandler::centre(window);
    const QRect area = window.screen()->availableGeometry();
    // The area's own origin is added because it need not be 0,0, for instance beside a panel or on
    // a second screen. For an area of 1920 by 1040 at the origin the window lands at (1920 - 400)
    // / 2 = 760 and (1040 - 300) / 2 = 370.
    EXPECT_EQ(window.pos(), QPoint(area.x() + (area.width() - 400) / 2, area.y() + (area.height() - 300) / 2));
}

}  // namespace
