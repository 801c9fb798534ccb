/*
 * Checks the report that times the phases of a start, from recording them to writing them to the
 * log. A phase enters either through phase(), which runs a callable and passes on its result or
 * error, or through record(), which takes a finished duration. Tests that need exact numbers use
 * record() or phaseLine(), so they do not depend on real time. lines() and log() put the total
 * first, and log() follows it with the phases in recorded order.
 */
#include "app_setup/app/boot_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/services/logging/logger_logging.h"
#include "support/await.h"
#include "support/await_catching.h"

using namespace std::chrono_literals;

namespace {

struct LineCase {
    QString name;
    BootReport::Duration duration;
    QString expected;
};

TEST(BootReportTest, PhaseLinesPadNamesToTwentyEightAndFloorMilliseconds) {
    // A name is padded to 28 characters and followed by one space, so a longer name is not cut but
    // pushes the number to the right. Durations round down: 12'345us prints 12ms and 999us prints
    // 0ms.
    const std::vector<LineCase> cases{
        {QStringLiteral("errors"), 12'345us, QStringLiteral("  \u2022 errors                       12ms")},
        {QStringLiteral("deps"), 999us, QStringLiteral("  \u2022 deps                         0ms")},
        {QStringLiteral("compose"), 0us, QStringLiteral("  \u2022 compose                      0ms")},
        {QStringLiteral("exactly-twenty-eight-chars.."), 1'000us,
         QStringLiteral("  \u2022 exactly-twenty-eight-chars.. 1ms")},
        {QStringLiteral("a-phase-name-longer-than-twenty-eight"), 2'500us,
         QStringLiteral("  \u2022 a-phase-name-longer-than-twenty-eight 2ms")},
    };
    for (const auto& c : cases) EXPECT_EQ(BootReport::phaseLine(c.name, c.duration), c.expected) << c.name.toStdString();
}

TEST(BootReportTest, TotalIsZeroBeforeStartAndTheFirstLineNamesIt) {
    BootReport report;
    EXPECT_EQ(report.total(), 0us);
    EXPECT_EQ(report.lines(), QStringList{QStringLiteral("Boot complete in 0ms")});
    report.start();
    EXPECT_TRUE(report.startTime().has_value());
    // Measured on a real clock, so only the lower bound is certain; zero is allowed because
    // start() has only just run.
    EXPECT_GE(report.total(), 0us);
}

TEST(BootReportTest, PhaseReturnsPlainAndCoroutineResultsAndRecordsInOrder) {
    BootReport report;
    report.start();
    const int plain = test_support::await(report.phase(QStringLiteral("plain"), [] { return 7; }));
    const QString awaited = test_support::await(report.phase(QStringLiteral("awaited"), []() -> QCoro::Task<QString> {
        co_return QStringLiteral("done");
    }));
    bool ran = false;
    test_support::await(report.phase(QStringLiteral("void"), [&ran] { ran = true; }));
    // A unique_ptr cannot be copied, so this compiles only if phase() moves the result all the way
    // out.
    auto owned = test_support::await(report.phase(QStringLiteral("move-only"), [] { return std::make_unique<int>(3); }));

    EXPECT_EQ(plain, 7);
    EXPECT_EQ(awaited, QStringLiteral("done"));
    EXPECT_TRUE(ran);
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, 3);
    // Four entries show that the phase returning nothing is recorded as well.
    ASSERT_EQ(report.phases().size(), 4u);
    EXPECT_EQ(report.phases()[0].first, QStringLiteral("plain"));
    EXPECT_EQ(report.phases()[3].first, QStringLiteral("move-only"));
}

TEST(BootReportTest, AFailingPhaseIsRecordedAndItsErrorRethrownUnchanged) {
    BootReport report;
    report.start();
    // The body never returns, so without the written type the lambda would count as returning void
    // and the path for a value would not be tested.
    EXPECT_THROW(test_support::awaitRethrowing(report.phase(QStringLiteral("sync-throw"), []() -> int {
                     throw std::out_of_range("no such thing");
                 })),
                 std::out_of_range);
    try {
        test_support::awaitRethrowing(report.phase(QStringLiteral("async-throw"), []() -> QCoro::Task<> {
            throw std::runtime_error("broken");
            // Never reached, but it makes the lambda a coroutine, so the error travels through the
            // task instead of leaving the call directly.
            co_return;
        }));
        FAIL() << "the error was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken");
    }
    EXPECT_TRUE(report.durationOf(QStringLiteral("sync-throw")).has_value());
    EXPECT_TRUE(report.durationOf(QStringLiteral("async-throw")).has_value());
}

TEST(BootReportTest, ARepeatedPhaseKeepsItsPlaceAndTakesTheNewDuration) {
    BootReport report;
    report.record(QStringLiteral("update-check"), 5'000us);
    report.record(QStringLiteral("compose"), 9'000us);
    // Replaces the earlier duration instead of adding to it: the phase ends at 1'000us, not
    // 6'000us, and stays ahead of compose.
    report.record(QStringLiteral("update-check"), 1'000us);
    ASSERT_EQ(report.phases().size(), 2u);
    EXPECT_EQ(report.phases()[0].first, QStringLiteral("update-check"));
    EXPECT_EQ(report.phases()[0].second, 1'000us);
    EXPECT_EQ(report.phases()[1].first, QStringLiteral("compose"));
}

TEST(BootReportTest, LogWritesEveryLineAtInfoInOrder) {
    BootReport report;
    report.record(QStringLiteral("errors"), 1'000us);
    report.record(QStringLiteral("deps"), 2'000us);
    std::vector<LogMessage> seen;
    auto& logger = LoggerLogging::root();
    auto connection = QObject::connect(&logger, &Logger::logs, [&seen](const LogMessage& m) { seen.push_back(m); });
    report.log(logger);
    // The handler holds a reference to the local vector, so it must be disconnected before the
    // test ends; a later record on the root logger would otherwise write to a vector that is gone.
    QObject::disconnect(connection);
    ASSERT_EQ(seen.size(), 3u);
    // Still 0ms although the phases add up to 3 ms: the total counts from start(), which was not
    // called, and is not the sum of the phases.
    EXPECT_EQ(seen[0].message, QStringLiteral("Boot complete in 0ms"));
    EXPECT_EQ(seen[1].message, BootReport::phaseLine(QStringLiteral("errors"), 1'000us));
    EXPECT_EQ(seen[2].message, BootReport::phaseLine(QStringLiteral("deps"), 2'000us));
    for (const auto& m : seen) EXPECT_EQ(m.level, LoggerLevel::info);
}

}  // namespace
