// Start-up: from process start to the main window shown (offscreen, empty profile), and the
// boot's "deps" phase (filling the service registry) on its own.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app_setup/app/app_runner.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/services/update/update_checker.h"
#include "injection_container/boot_steps.h"
#include "injection_container/injection_container.h"

namespace {

// The benchmark starts its own executable with this flag, and main then takes the child's path.
constexpr auto childFlag = "--startup-child";
// A closed port on loopback: the update check starts as in production but sends nothing out.
constexpr auto unreachableFeed = "http://127.0.0.1:9/macos/update.xml";

// Points the user locations into `root`, as an empty profile.
void useProfile(const QString& root) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(path);
        // This changes the benchmark's own process and is not undone; the next call puts its own
        // folders in place.
        qputenv(name, path.toUtf8());
    }
}

// The standard start-up, without traffic to outside hosts (no NTP, feed on a closed port).
BootSteps quietSteps() {
    BootSteps steps = boot_steps::standard();
    steps.initDependencies = [] { return injection_container::init(); };
    steps.triggerUpdateCheck = [](UpdateChecker& checker) {
        boot_steps::triggerUpdateCheck(checker, QUrl(QString::fromLatin1(unreachableFeed)),
                                       boot_steps::updateFailureReporter());
    };
    return steps;
}

// The child process: starts like the program and prints "shown <deps µs>" once the window shows.
int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    UpdateChecker updater(QStringLiteral("1.0.0"), Clock::system());
    QMainWindow window;
    BootReport report;
    AppRunner runner({}, report, PlatformServices{&window, &updater}, quietSteps());
    struct ShowWatcher : QObject {
        BootReport& report;
        explicit ShowWatcher(BootReport& r) : report(r) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                const auto deps = report.durationOf(QStringLiteral("deps")).value_or(BootReport::Duration::zero());
                std::printf("shown %lld\n", static_cast<long long>(deps.count()));
                // Into a pipe stdout is buffered in blocks: unflushed, the line would reach the
                // parent only at exit and the shutdown would count as start-up.
                std::fflush(stdout);
                // Quits from a later turn of the event loop, as a direct quit() would do nothing
                // if the window were shown before exec() runs.
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return false;
        }
    } watcher(report);
    // In place before the runner starts, so that the show event cannot slip by.
    window.installEventFilter(&watcher);
    detached(runner.run());
    return QApplication::exec();
}

void BM_ProcessStartToWindowShown(benchmark::State& state) {
    const QString program = QCoreApplication::applicationFilePath();
    double depsTotalMs = 0;
    for (auto _ : state) {
        QTemporaryDir profile;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(name), profile.filePath(QString::fromLatin1(name).toLower()));
        // Declared after the profile, so it is destroyed first: the child has ended before its
        // folder is removed.
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);

        QElapsedTimer timer;
        timer.start();
        child.start(program, {QString::fromLatin1(childFlag)});
        QByteArray line;
        while (!line.startsWith("shown") && child.waitForReadyRead(10000)) line = child.readLine();
        // Taken as soon as the line is read, so the child's shutdown, waited for further down, is
        // left out.
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // The line is missing if the child exits without it or prints nothing for 10 seconds.
        if (!line.startsWith("shown")) {
            state.SkipWithError("the child never showed its window");
            break;
        }
        state.SetIterationTime(seconds);
        // Skips the six characters of "shown " and turns microseconds into milliseconds: "shown
        // 48250" adds 48.25.
        depsTotalMs += line.mid(6).trimmed().toDouble() / 1000.0;
        child.waitForFinished(10000);
    }
    state.counters["deps_ms"] = benchmark::Counter(depsTotalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProcessStartToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DepsPhase(benchmark::State& state) {
    for (auto _ : state) {
        // The reported time is the one set by hand below; pausing keeps the set-up out of the CPU
        // time.
        state.PauseTiming();
        QTemporaryDir profile;
        useProfile(profile.path());
        auto services = std::make_unique<ServiceLocator>();
        BootReport report;
        report.start();
        state.ResumeTiming();
        // Runs the event loop until the phase has ended, so the lambda's reference to services
        // stays valid.
        QCoro::waitFor(report.phase(QStringLiteral("deps"), [&services] { return injection_container::init(*services); }));
        state.PauseTiming();
        // The count is in microseconds and the library wants seconds: 48,250 become 0.04825.
        state.SetIterationTime(static_cast<double>(report.durationOf(QStringLiteral("deps"))->count()) / 1e6);
        // Emptied while the timing is paused and while the profile folder still exists.
        services.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DepsPhase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Looked for before any QApplication is made, as a process may have only one and runChild
    // makes its own.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], childFlag) == 0) return runChild(argc, argv);
    // Has to precede the QApplication, which picks its platform when constructed; a value set from
    // outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
