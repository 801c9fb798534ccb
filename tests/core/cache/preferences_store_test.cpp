/*
 * Opens a preferences store on a JSON file in a temporary folder, changes it and opens it again,
 * to see what really reached the disk. The fixture holds the folder and a clock that stands still,
 * so a second open() in one test reads what the first store left there. Tests of bad input put raw
 * bytes in place with writeRaw before they open the store, then look at the copy kept aside and at
 * the captured warnings. A WarningLog has to exist before the call whose warnings it should count.
 */
#include "core/cache/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/cache/preferences_dao.h"
#include "core/services/logging/logger_logging.h"
#include "support/await.h"
#include "support/log_capture.h"

namespace {

using test_support::await;

class PreferencesStoreTest : public ::testing::Test {
protected:
    // The config folder does not exist at first, so a test that writes without calling writeRaw
    // also shows that the store makes the folder itself.
    QString path() const { return dir_.filePath(QStringLiteral("config/preferences.json")); }
    std::shared_ptr<PreferencesStore> open() { return await(PreferencesStore::open(clock_, path())); }
    void writeRaw(const QByteArray& bytes) const {
        // QFile does not create missing folders, so the folder must be there before the file is
        // opened for writing.
        QDir().mkpath(dir_.filePath(QStringLiteral("config")));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Folders are listed as well as files, because the test of an unreadable file puts a folder in
    // the file's place when run as root, and that is then what lands aside.
    QStringList asideFiles() const {
        return QDir(dir_.filePath(QStringLiteral("config")))
            .entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Without an aside file, value(0) gives an empty name and the path is the config folder
    // itself. That does not open as a file, so the result is empty, the same as for a copy that
    // cannot be read.
    QByteArray readAside() const {
        QFile file(dir_.filePath(QStringLiteral("config/")) + asideFiles().value(0));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    // A fixed time makes the aside name predictable: 4 March 2026, 05:06:07 becomes the ending
    // 20260304-050607.
    ManualClock clock_{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
};

// The first store goes out of scope before the second is opened, so the values compared can only
// come from the file.
TEST_F(PreferencesStoreTest, EveryValueKeepsItsTypeAcrossARestart) {
    {
        auto store = open();
        EXPECT_TRUE(await(store->setString(QStringLiteral("s"), QStringLiteral("1"))));
        EXPECT_TRUE(await(store->setBool(QStringLiteral("b"), false)));
        // Above 2147483647, the largest 32-bit signed number, so it survives only if 64 bits are
        // kept all the way.
        EXPECT_TRUE(await(store->setInt(QStringLiteral("seed"), 4280877311)));
        // A double has 53 significant bits and would round 2^62 + 1 to 2^62. The exact value
        // coming back shows that large integers do not pass through a double.
        EXPECT_TRUE(await(store->setInt(QStringLiteral("big"), (qint64(1) << 62) + 1)));
        EXPECT_TRUE(await(store->setInt(QStringLiteral("negative"), -42)));
        // The number has no fraction, so a bare JSON 1 could not be told from an integer. The type
        // has to be stored beside the value.
        EXPECT_TRUE(await(store->setDouble(QStringLiteral("d"), 1.0)));
        EXPECT_TRUE(await(store->setStringList(QStringLiteral("l"), {QStringLiteral("a"), QStringLiteral("ب")})));
    }
    auto reopened = open();
    EXPECT_EQ(reopened->value(QStringLiteral("s")), PreferenceValue(QStringLiteral("1")));
    EXPECT_EQ(reopened->value(QStringLiteral("b")), PreferenceValue(false));
    EXPECT_EQ(reopened->value(QStringLiteral("seed")), PreferenceValue(qint64(4280877311)));
    EXPECT_EQ(reopened->value(QStringLiteral("big")), PreferenceValue((qint64(1) << 62) + 1));
    EXPECT_EQ(reopened->value(QStringLiteral("negative")), PreferenceValue(qint64(-42)));
    EXPECT_EQ(reopened->value(QStringLiteral("d")), PreferenceValue(1.0));  // still a double, not an int
    EXPECT_EQ(reopened->value(QStringLiteral("l")),
              PreferenceValue(QStringList{QStringLiteral("a"), QStringLiteral("ب")}));
    EXPECT_EQ(reopened->keys().size(), 7);
}

TEST_F(PreferencesStoreTest, RemoveAndClearReachTheFile) {
    {
        auto store = open();
        await(store->setString(QStringLiteral("a"), QStringLiteral("x")));
        await(store->setString(QStringLiteral("b"), QStringLiteral("y")));
        EXPECT_TRUE(await(store->remove(QStringLiteral("a"))));
        // Removing a key that is not there counts as success, not as a failed write.
        EXPECT_TRUE(await(store->remove(QStringLiteral("never-written"))));
    }
    auto store = open();
    EXPECT_EQ(store->keys(), QStringList{QStringLiteral("b")});
    EXPECT_TRUE(await(store->clear()));
    EXPECT_TRUE(open()->keys().isEmpty());
}

// A write counts from its start until it has come back, whichever way it ends.
TEST_F(PreferencesStoreTest, WritesInFlightCountUntilTheyComeBack) {
    auto store = open();
    EXPECT_EQ(store->writesInFlight(), 0);
    auto first = store->setString(QStringLiteral("a"), QStringLiteral("x"));
    auto second = store->setBool(QStringLiteral("b"), true);
    // Both calls have begun and neither has been awaited, so the count is 2 before the waits below
    // let them finish.
    EXPECT_EQ(store->writesInFlight(), 2);
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_EQ(store->writesInFlight(), 0);
}

TEST_F(PreferencesStoreTest, AMissingFileGivesAnEmptyStoreWithoutWarning) {
    WarningLog log;
    auto store = open();
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));  // nothing is written before the first change
}

TEST_F(PreferencesStoreTest, ADamagedFileIsKeptAsideAndReplacedByAnEmptyOne) {
    // The text stops inside the values object, so it fails as JSON although its beginning looks
    // right.
    const QByteArray garbage = "{\"format\": \"vanto.preferences\", \"values\": {trunc";
    writeRaw(garbage);
    WarningLog log;
    auto store = open();
    EXPECT_TRUE(store->keys().isEmpty());
    // This must stop the test on failure, since the next line takes element 0 of the list.
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(asideFiles()[0], QStringLiteral("preferences.json.damaged-20260304-050607"));  // the given clock's time
    EXPECT_EQ(readAside(), garbage);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("damaged")));
    EXPECT_TRUE(log.lines()[0].contains(asideFiles()[0]));
    // The replacement is a valid, empty file that the next start reads without warning.
    log.clear();
    EXPECT_TRUE(open()->keys().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(PreferencesStoreTest, JsonOfAnotherShapeCountsAsDamaged) {
    // Three valid JSON texts, each wrong one level deeper: an array instead of an object, an
    // object without the format mark, and a marked file whose values are a number.
    for (const QByteArray& text : {QByteArray("[1, 2]"), QByteArray("{\"theme.mode\": \"ThemeMode.dark\"}"),
                                   QByteArray("{\"format\": \"vanto.preferences\", \"version\": 1, \"values\": 3}")}) {
        SCOPED_TRACE(text.toStdString());
        // The clock does not move, so each round would use the same aside name. With the last
        // round's copy removed, the count of 1 below can only come from this round.
        for (const QString& name : asideFiles()) QFile::remove(dir_.filePath(QStringLiteral("config/")) + name);
        writeRaw(text);
        auto store = open();
        EXPECT_TRUE(store->keys().isEmpty());
        EXPECT_EQ(asideFiles().size(), 1);
    }
}

TEST_F(PreferencesStoreTest, AnUnreadableEntryIsDroppedAndTheOthersKept) {
    // One entry is sound. The others fail on a fraction under an integer type, on a type name the
    // store does not know, and on a list where the number 2 among the texts spoils the whole
    // entry.
    writeRaw(R"({"format": "vanto.preferences", "version": 1, "values": {
        "good": {"type": "text", "value": "kept"},
        "fraction": {"type": "int", "value": 1.5},
        "unknown": {"type": "colour", "value": "red"},
        "list": {"type": "textList", "value": ["a", 2]}}})");
    WarningLog log;
    auto store = open();
    EXPECT_EQ(store->keys(), QStringList{QStringLiteral("good")});
    // Three entries are dropped but one warning covers them.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("fraction")));
    EXPECT_EQ(asideFiles().size(), 1);  // the original is copied aside before the next write drops them
}

TEST_F(PreferencesStoreTest, AnUnreadableFileIsKeptAside) {
    if (geteuid() == 0) {
        QDir().mkpath(path());  // root reads any file: a folder in its place cannot be read either
    } else {
        writeRaw(R"({"format": "vanto.preferences", "version": 1, "values": {}})");
        // With no permission bits set, even the owner cannot open the file, so its valid content
        // does not help.
        QFile::setPermissions(path(), QFileDevice::Permissions());
    }
    WarningLog log;
    auto store = open();
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_EQ(asideFiles().size(), 1);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("unreadable")));
    EXPECT_TRUE(await(store->setBool(QStringLiteral("works"), true)));  // the replacement is a usable file
}

TEST_F(PreferencesStoreTest, AFailedWriteIsReportedAndTheValueStaysInMemory) {
    QFile blocker(dir_.filePath(QStringLiteral("blocker")));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto store = await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("blocker/preferences.json"))));
    // Created after the open, so the count below covers the failed write alone. It is also checked
    // before the NaN write, whose own warnings are left out.
    WarningLog log;
    EXPECT_FALSE(await(store->setString(QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(store->value(QStringLiteral("k")), PreferenceValue(QStringLiteral("v")));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_FALSE(await(store->setDouble(QStringLiteral("nan"), std::nan(""))));
}

TEST_F(PreferencesStoreTest, WritesLandInTheOrderTheyWereMade) {
    auto store = open();
    std::vector<QCoro::Task<bool>> pending;
    // All fifty writes are started before the first is awaited. If an earlier one could land last,
    // the file would hold a number below 49.
    for (int i = 0; i < 50; ++i) pending.push_back(store->setInt(QStringLiteral("counter"), i));
    // Each write has to come back before the file is opened again, or the new store could read an
    // older counter.
    for (auto& task : pending) EXPECT_TRUE(await(std::move(task)));
    EXPECT_EQ(open()->value(QStringLiteral("counter")), PreferenceValue(qint64(49)));
}

}  // namespace
