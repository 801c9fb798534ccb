/*
 * Checks that the token columns of a session are sealed in the database file yet read back in
 * plain through the typed API. Tests write with upsert, then compare three views: select, which
 * unseals, raw SQL through storedToken, which shows the stored text, and the bytes on disk. The
 * key lives in a SecureStorage apart from the file, so reopening with the same storage, an empty
 * one or an unreachable one decides whether older values can still be read.
 */
#include <gtest/gtest.h>

#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using namespace db;

namespace {

// Both test values carry the word SECRET in the middle, so one search for it finds either of them,
// even when only part of a value leaks.
const QString kToken = QStringLiteral("41|tokSECRETvalue0123456789");
const QString kJwt = QStringLiteral("eyJhbGciOi.jwtSECRETpayload.sig");

PosSessionsCompanion session(qint64 id, const QString& token) {
    auto values = PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(1'700'000'000), "open");
    values.id = id;
    values.personalAccessToken = token;
    values.nearpayJwt = kJwt;
    return values;
}

// Raw SQL returns the column as stored, without unsealing it. A row with this id must exist,
// because front() is taken unchecked; a NULL column gives an empty string.
QString storedToken(AppDatabase& database, qint64 id) {
    const auto rows = await(database.customSelect("SELECT personal_access_token AS t FROM pos_sessions WHERE id = ?", {id}));
    return rows.front().text("t").value_or(QString());
}

// A keyring that cannot be reached.
class BrokenStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw std::runtime_error("no keyring");
        // Not reached, but it makes this function a coroutine: the exception is held in the task
        // and comes out when the caller awaits it, not at the call.
        co_return std::nullopt;
    }
    // Writing fails by returning false while reading throws, so the database meets both kinds of
    // failure.
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
    QCoro::Task<bool> contains(QString) override { co_return false; }
};

}  // namespace

TEST(CredentialColumns, StoredSealedReadPlainAndNeverInTheFile) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.upsert(session(7, kToken)));
    EXPECT_TRUE(storedToken(database, 7).startsWith("enc:v1:"));
    const auto row = await(database.select<PosSession>()).front();
    EXPECT_EQ(row.personalAccessToken, kToken);
    EXPECT_EQ(row.nearpayJwt, kJwt);
    EXPECT_TRUE(await(temp.storage().contains(AppDatabase::credentialKeyName())));

    // Texts meant for people or logs mask the credentials: the row's description, its JSON and the
    // description of the values about to be written.
    for (const QString& text : {row.describe(), QString::fromUtf8(QJsonDocument(row.toJson()).toJson()),
                                session(7, kToken).describe()}) {
        EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
        EXPECT_TRUE(text.contains("***")) << text.toStdString();
    }
    temp.close();  // the file and its log as they stay on disk
    const QByteArray bytes = temp.fileBytes();
    // An empty read would let the two searches below pass without proving anything.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains("SECRET"));
    EXPECT_FALSE(bytes.contains(kToken.toUtf8()));
}

TEST(CredentialColumns, KeyLivesInSecureStorageAcrossRuns) {
    TempDatabase temp;
    await(temp.db().upsert(session(7, kToken)));
    auto& reopened = temp.reopen();
    EXPECT_EQ(await(reopened.select<PosSession>()).front().personalAccessToken, kToken);

    // Without the key the sealed value cannot be read, and nothing falls back to clear text.
    auto& keyless = temp.reopen(std::make_unique<InMemorySecureStorage>());
    const auto row = await(keyless.select<PosSession>()).front();
    // A sealed value without its key reads as absent; the sealed text itself is not handed out as
    // if it were the token.
    EXPECT_FALSE(row.personalAccessToken.has_value());
    EXPECT_TRUE(storedToken(keyless, 7).startsWith("enc:v1:"));
}

TEST(CredentialColumns, PlainValueOfAnOlderFileIsSealedAtTheOpenAndLeavesNoTraceInTheFileOrItsLog) {
    // Where an older run left the plain value: checkpointed into the file, or still in the log.
    for (const bool inTheLog : {false, true}) {
        SCOPED_TRACE(inTheLog ? "in the log" : "in the file");
        TempDatabase temp;
        // This first run creates the tables and leaves one row that is already sealed, so the
        // later open meets sealed and plain values together.
        await(temp.db().upsert(session(9, kToken)));
        temp.close();
        auto older = temp.openRaw();
        // Without automatic checkpoints the insert stays in the log for as long as this connection
        // is open.
        if (inTheLog) older->exec("PRAGMA wal_autocheckpoint = 0;");
        older->exec("INSERT INTO pos_sessions (id, opened_at, status, personal_access_token) "
                    "VALUES (3, 0, 'open', 'plainOLDtoken')");
        if (!inTheLog) older.reset();  // the last connection checkpoints and removes the log
        // Proves the plain text is really on disk first; otherwise its absence later would mean
        // nothing.
        ASSERT_TRUE(temp.fileBytes().contains("plainOLDtoken"));

        auto& database = temp.reopen();
        const auto rows = await(database.select<PosSession>());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows.front().personalAccessToken, "plainOLDtoken");
        EXPECT_EQ(rows.back().personalAccessToken, kToken);
        EXPECT_TRUE(storedToken(database, 3).startsWith("enc:v1:"));
        // Sealing the row is not enough, as SQLite can leave old bytes in freed space and in the
        // log. The raw bytes are searched here while the database is open, and again after it is
        // closed.
        EXPECT_FALSE(temp.fileBytes().contains("plainOLDtoken"));
        // In the log round the raw connection has been open until now; in the other round it is
        // already gone and this does nothing.
        older.reset();
        temp.close();
        EXPECT_FALSE(temp.fileBytes().contains("plainOLDtoken"));
        EXPECT_EQ(await(temp.reopen().select<PosSession>()).front().personalAccessToken, "plainOLDtoken");
    }
}

TEST(CredentialColumns, WritesLeaveAPlainValueOfARawStatementAloneUntilTheNextOpen) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.customStatement(
        "INSERT INTO pos_sessions (id, opened_at, status, personal_access_token) VALUES (3, 0, 'open', 'plain-raw')"));
    // Writes another row, to show that sealing on write touches only the values being written.
    await(database.upsert(session(9, kToken)));
    EXPECT_EQ(storedToken(database, 3), "plain-raw");  // no scan per write
    EXPECT_TRUE(storedToken(temp.reopen(), 3).startsWith("enc:v1:"));
}

TEST(CredentialColumns, WithoutAReachableKeyringTheValueIsStillSealed) {
    TempDatabase temp;
    temp.close();
    BrokenStorage broken;
    // A null pointer stands for having no storage at all. The casts give both elements one type,
    // which the braced list needs.
    for (SecureStorage* storage : {static_cast<SecureStorage*>(&broken), static_cast<SecureStorage*>(nullptr)}) {
        auto options = temp.options();
        options.secureStorage = storage;
        AppDatabase database(options, Clock::system());
        // Both rounds write id 7, so the second replaces the row sealed by the first and reads
        // back a value sealed in its own run.
        await(database.upsert(session(7, kToken)));
        EXPECT_EQ(await(database.select<PosSession>()).front().personalAccessToken, kToken);  // this run
        EXPECT_TRUE(storedToken(database, 7).startsWith("enc:v1:"));
    }
    EXPECT_FALSE(temp.fileBytes().contains("SECRET"));
}
