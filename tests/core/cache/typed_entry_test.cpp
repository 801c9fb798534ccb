/*
 * Reads and writes preferences through typed entries, over a store backed by a file in a temporary
 * folder. Entries come from the DAO or are built straight on the store, and both ways reach the
 * same values by key. A set or remove is awaited for its result on disk, while read answers at
 * once. A value of the wrong type surfaces as a PreferencesEntryError, whose message the tests
 * compare word for word.
 */
#include "core/cache/typed_entry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/cache/preferences_dao.h"
#include "support/await.h"

namespace {

using test_support::await;

class TypedEntryTest : public ::testing::Test {
protected:
    std::shared_ptr<PreferencesStore> open() {
        return await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("preferences.json"))));
    }
    // Members are initialised in the order they are declared: the folder first, then the store
    // that opens a file in it, then the DAO that takes the store. Reordering them would use a
    // member before it exists.
    QTemporaryDir dir_;
    std::shared_ptr<PreferencesStore> store_ = open();
    PreferencesDaoImpl dao_{store_};
};

// Gives the message of a PreferencesEntryError, or a fixed text when nothing was thrown, so a
// missing failure shows up as a plain mismatch. Other exceptions pass through and fail the test.
template <class Read>
QString failureOf(Read read) {
    try {
        read();
    } catch (const PreferencesEntryError& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

TEST_F(TypedEntryTest, AKeyNeverWrittenReadsAsNothingForEveryType) {
    EXPECT_EQ(dao_.stringEntry(QStringLiteral("k")).read(), std::nullopt);
    EXPECT_EQ(dao_.boolEntry(QStringLiteral("k")).read(), std::nullopt);
    EXPECT_EQ(dao_.intEntry(QStringLiteral("k")).read(), std::nullopt);
}

TEST_F(TypedEntryTest, TypedValuesSurviveARestart) {
    EXPECT_TRUE(await(dao_.stringEntry(QStringLiteral("session.name")).set(QStringLiteral("Front desk"))));
    EXPECT_TRUE(await(dao_.boolEntry(QStringLiteral("printer.enabled")).set(true)));
    EXPECT_TRUE(await(dao_.intEntry(QStringLiteral("theme.seed_color")).set(4280877311)));
    // The fixture's store pointer is empty from here on. The values below are read through a
    // second store that open() loads from the file.
    store_.reset();
    PreferencesDaoImpl restarted(open());
    EXPECT_EQ(restarted.stringEntry(QStringLiteral("session.name")).read(), QStringLiteral("Front desk"));
    EXPECT_EQ(restarted.boolEntry(QStringLiteral("printer.enabled")).read(), true);
    EXPECT_EQ(restarted.intEntry(QStringLiteral("theme.seed_color")).read(), 4280877311);
}

TEST_F(TypedEntryTest, AValueOfAnotherTypeFailsWithTheEntryTypeInTheMessage) {
    await(dao_.stringEntry(QStringLiteral("text")).set(QStringLiteral("1")));
    await(dao_.boolEntry(QStringLiteral("flag")).set(true));
    await(dao_.intEntry(QStringLiteral("number")).set(1));
    await(store_->setStringList(QStringLiteral("list"), {QStringLiteral("1")}));
    // Set on the store itself, since a typed entry refuses to set a double.
    await(store_->setDouble(QStringLiteral("real"), 1.0));
    struct Case {
        QString message;
        std::function<void()> read;
    };
    // The values are close to the type asked for, such as the text "1" or the real 1.0 read as an
    // int. Each read still has to fail: nothing is converted.
    const std::vector<Case> cases = {
        {QStringLiteral("The value of text is not of type int"), [&] { dao_.intEntry(QStringLiteral("text")).read(); }},
        {QStringLiteral("The value of text is not of type bool"), [&] { dao_.boolEntry(QStringLiteral("text")).read(); }},
        {QStringLiteral("The value of flag is not of type String"),
         [&] { dao_.stringEntry(QStringLiteral("flag")).read(); }},
        {QStringLiteral("The value of number is not of type bool"),
         [&] { dao_.boolEntry(QStringLiteral("number")).read(); }},
        {QStringLiteral("The value of list is not of type String"),
         [&] { dao_.stringEntry(QStringLiteral("list")).read(); }},
        {QStringLiteral("The value of real is not of type int"), [&] { dao_.intEntry(QStringLiteral("real")).read(); }},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.read), c.message);
}

TEST_F(TypedEntryTest, AnIntEntryRejectsANumberOutsideItsRange) {
    // 2^40 fits the 64-bit entry but not an int, which ends at 2147483647. Cutting it to 32 bits
    // would give 0, so the narrow entry must refuse it instead.
    await(dao_.intEntry(QStringLiteral("wide")).set(qint64(1) << 40));
    TypedEntry<int> narrow(store_, QStringLiteral("wide"));
    EXPECT_EQ(failureOf([&] { narrow.read(); }), QStringLiteral("The value of wide is not of type int"));
    await(narrow.set(7));
    EXPECT_EQ(narrow.read(), 7);
}

TEST_F(TypedEntryTest, AnUnsupportedValueTypeFailsToSet) {
    TypedEntry<double> entry(store_, QStringLiteral("ratio"));
    QString message;
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named variable that outlives the running task.
    auto attempt = [&]() -> QCoro::Task<> {
        try {
            co_await entry.set(0.5);
        } catch (const PreferencesEntryError& e) {
            message = e.message();
        }
        // Reached with or without an exception, so the wait below ends either way and a missing
        // failure shows as an empty message.
        done = true;
    };
    auto running = attempt();
    ASSERT_TRUE(test_support::waitUntil([&] { return done; }));
    EXPECT_EQ(message, QStringLiteral("double is not a valid type for a preferences entry value."));
    EXPECT_FALSE(store_->contains(QStringLiteral("ratio")));
}

TEST_F(TypedEntryTest, RemovingAnAbsentKeyCompletesAndReadsNothing) {
    auto entry = dao_.stringEntry(QStringLiteral("missing"));
    await(entry.remove());
    EXPECT_EQ(entry.read(), std::nullopt);
}

TEST_F(TypedEntryTest, TwoEntriesForOneKeySeeEachOthersWritesAtOnce) {
    auto first = dao_.stringEntry(QStringLiteral("shared"));
    auto second = dao_.stringEntry(QStringLiteral("shared"));
    // The new value is visible in the store as soon as set has been called, before the write has
    // come back. The second entry sees it because entries read from the store and keep no copy of
    // their own.
    auto pending = first.set(QStringLiteral("now"));  // not awaited yet
    EXPECT_EQ(second.read(), QStringLiteral("now"));
    EXPECT_TRUE(await(std::move(pending)));
    auto removing = second.remove();
    EXPECT_EQ(first.read(), std::nullopt);
    await(std::move(removing));
}

}  // namespace
