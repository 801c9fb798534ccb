/*
 * Runs the session gate bloc through its real repository, data source and database against a local
 * HTTP server, to check how a point of sale session is closed and how an open one is reported. A
 * close event reads the open session from the table, posts the closing data and, once the server
 * accepts, deletes the session rows. Tests seed rows and a canned response, send events, then
 * compare the states seen, the requests received and the rows left. If the server has accepted but
 * the delete fails, the gate remembers the session id so that a later close finishes locally.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/session_dao.h"
#include "core/env/env.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/repositories/pos_session_gate_repository_impl.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/sync_tenant.h"
#include "support/temp_database.h"

namespace {

using test_support::await;
using test_support::waitUntil;

const QString kPush = u'/' + Env::posSyncPush();
const QString kPin = QStringLiteral("8642");
const QString kToken = QStringLiteral("pat-SESSION-42");

LoopbackHttpServer::Response json(int status, const QByteArray& body) { return {status, body, "application/json", {}, {}, {}}; }

class PosSessionGateBlocTest : public ::testing::Test {
protected:
    // `temp` owns the database, so `owner` gets a deleter that does nothing. `sessions` shares
    // ownership with `owner` while pointing at the DAO inside the database, which must therefore
    // not be deleted through it either.
    PosSessionGateBlocTest()
        : owner(&temp.db(), [](AppDatabase*) {}),
          sessions(owner, &temp.db().sessionDao()),
          remote(std::make_shared<PosSessionRemoteDataSource>(tenant.client)),
          gate(std::make_shared<PosSessionGateRepositoryImpl>(sessions, remote)) {
        QObject::connect(&gate, &BlocBase::stateChanged, [this] { seen.push_back(gate.state()); });
    }

    void addSession(qint64 id, const QString& status, std::optional<QString> token = std::nullopt) {
        auto row = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), status);
        row.id = id;
        row.personalAccessToken = std::move(token);
        await(sessions->upsertRemoteSession(row));
    }
    // Counts rows of every status, so closed sessions show up as well as open ones.
    qint64 rows() {
        const auto result = await(temp.db().customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM pos_sessions")));
        return *result.front().integer(QStringLiteral("n"));
    }
    void exec(const QString& sql) { await(temp.db().customStatement(sql)); }

    // Sends the event and waits for the gate to settle in a state other than loading.
    void send(PosSessionGateEvent event, std::size_t states) {
        gate.add(std::move(event));
        // `states` is the total seen since the fixture was built, not the number this event adds.
        // A close adds two, loading and an outcome, while a check adds one. A failed wait returns
        // from this helper alone, and the calling test runs on.
        ASSERT_TRUE(waitUntil([&] { return seen.size() >= states; })) << seen.size();
    }
    PosSessionGateCloseSession close(std::optional<QString> note = std::nullopt) {
        return {7, kPin, *Money::parse(u"150"), std::move(note)};
    }

    // Declaration order carries the set-up: the tenant client reads the server's port, and the
    // DAO, data source and gate are built from the members above them.
    LoopbackHttpServer server;
    SyncTenantClient tenant{server.port()};
    test_support::TempDatabase temp;
    std::shared_ptr<AppDatabase> owner;
    std::shared_ptr<SessionDao> sessions;
    std::shared_ptr<PosSessionRemoteDataSource> remote;
    PosSessionGateBloc gate;
    std::vector<PosSessionGateState> seen;
};

TEST_F(PosSessionGateBlocTest, ClosingSendsOnePostWithTheSessionsTokenAndEmptiesEverySessionRow) {
    addSession(42, QStringLiteral("open"), kToken);
    // A second, closed row shows that a successful close empties the whole table and not just the
    // row of session 42.
    addSession(43, QStringLiteral("closed"));
    server.on(QStringLiteral("POST"), kPush, json(200, R"({"session": {"id": 42}})"));
    send(close(), 2);
    EXPECT_EQ(seen, (std::vector<PosSessionGateState>{PosSessionGateLoading{}, PosSessionGateNoSession{}}));
    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.lastRequest();
    // The token stored with the session goes into the header, ahead of the device's own.
    EXPECT_EQ(request.header("Authorization"), QStringLiteral("Bearer ") + kToken);
    const QJsonObject data = QJsonDocument::fromJson(request.body).object().value("data").toObject();
    EXPECT_EQ(data.value("pos_session_id").toInteger(), 42);
    EXPECT_EQ(data.value("closing_cash_amount").toDouble(), 150.0);
    // A missing key would read as undefined, for which isNull() is false, so this also proves that
    // the key is sent with an explicit null.
    EXPECT_TRUE(data.value("reason_of_cash_difference").isNull());
    EXPECT_EQ(rows(), 0);
}

TEST_F(PosSessionGateBlocTest, WithoutAnOpenSessionNothingIsSent) {
    addSession(43, QStringLiteral("closed"));
    // Loading is emitted before the lack of an open session is noticed, hence two states even
    // though no request goes out.
    send(close(), 2);
    EXPECT_EQ(seen, (std::vector<PosSessionGateState>{PosSessionGateLoading{},
                                                      PosSessionGateError{PosSessionGateBloc::kNoActiveSession}}));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(rows(), 1);
}

TEST_F(PosSessionGateBlocTest, ARefusalKeepsTheRowsAndCarriesTheServersTextsEachTime) {
    addSession(42, QStringLiteral("open"));
    server.on(QStringLiteral("POST"), kPush, json(422, R"({"message": {"en": "Wrong PIN", "ar": "رمز خاطئ"}})"));
    send(close(), 2);
    // Waits for a total of 4: loading and refused from the first close, then the same pair again.
    // The repeated refusal is emitted in full, so a screen can show it a second time.
    send(close(QStringLiteral("note")), 4);
    const PosSessionGateState refused = PosSessionGateError{{QStringLiteral("Wrong PIN"), QStringLiteral("رمز خاطئ")}};
    EXPECT_EQ(seen, (std::vector<PosSessionGateState>{PosSessionGateLoading{}, refused, PosSessionGateLoading{}, refused}));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(rows(), 1);
    // Without a session token the device's own token is used.
    EXPECT_EQ(server.lastRequest().header("Authorization"), QStringLiteral("Bearer location-token-7"));
}

TEST_F(PosSessionGateBlocTest, AfterTheServerClosedAFailedDeleteIsRetriedWithoutSendingAgain) {
    addSession(42, QStringLiteral("open"), kToken);
    server.on(QStringLiteral("POST"), kPush, json(200, R"({"session": {"id": 42}})"));
    // The trigger aborts any delete on the table, so the server accepts the close while the local
    // clean-up fails.
    exec(QStringLiteral("CREATE TRIGGER keep_sessions BEFORE DELETE ON pos_sessions BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    send(close(), 2);
    ASSERT_TRUE(std::holds_alternative<PosSessionGateError>(seen[1]));
    EXPECT_TRUE(std::get<PosSessionGateError>(seen[1]).message.en.contains(QStringLiteral("disk full")));
    // A database error has no translation, so one text fills both languages.
    EXPECT_EQ(std::get<PosSessionGateError>(seen[1]).message.en, std::get<PosSessionGateError>(seen[1]).message.ar);
    // The remembered id records that the server is done with session 42 although its row is still
    // here.
    EXPECT_EQ(gate.closedOnServer(), 42);
    EXPECT_EQ(rows(), 1);

    // The device no longer sells into the closed session.
    send(PosSessionGateCheckSession{}, 3);
    EXPECT_EQ(seen.back(), PosSessionGateState(PosSessionGateNoSession{}));

    exec(QStringLiteral("DROP TRIGGER keep_sessions"));
    // Loading and the outcome bring the total to 5. The request count stays at 1 because this
    // close repeats only the local delete; once that succeeds, the remembered id is cleared.
    send(close(), 5);
    EXPECT_EQ(seen.back(), PosSessionGateState(PosSessionGateNoSession{}));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(gate.closedOnServer().has_value());
}

TEST_F(PosSessionGateBlocTest, CheckingReportsTheOpenSessionAndAnyFailureAsNone) {
    addSession(42, QStringLiteral("open"));
    send(PosSessionGateCheckSession{}, 1);
    EXPECT_EQ(seen.back(), PosSessionGateState(PosSessionGateHasSession{}));
    // With the table renamed the query fails, and the gate reports no session instead of an error.
    exec(QStringLiteral("ALTER TABLE pos_sessions RENAME TO pos_sessions_gone"));
    send(PosSessionGateCheckSession{}, 2);
    EXPECT_EQ(seen, (std::vector<PosSessionGateState>{PosSessionGateHasSession{}, PosSessionGateNoSession{}}));
}

TEST_F(PosSessionGateBlocTest, NeitherThePinNorTheSessionTokenReachesTheLog) {
    addSession(42, QStringLiteral("open"), kToken);
    server.on(QStringLiteral("POST"), kPush, json(422, R"({"message": "Refused"})"));
    LogCapture capture;
    // The observer is global to the process, so it is taken off again right after the event. A
    // timeout inside send() does not leave this test early, so the reset still runs.
    BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root()));
    send(close(QStringLiteral("Short")), 2);
    BlocObserver::setGlobal(nullptr);
    const QString logged = capture.allMessages().join(u'\n');
    // Shows that the event was logged at all; without this, an empty log would satisfy the checks
    // below.
    EXPECT_TRUE(logged.contains(QStringLiteral("PosSessionGateEvent.closeSession(userId: 7, pin: ****")));
    // Checks the log, the text of the final state and the text of an event that holds the PIN.
    for (const QString& text : {logged, describe(gate.state()), describe(PosSessionGateEvent(close()))}) {
        EXPECT_FALSE(text.contains(kPin)) << text.toStdString();
        EXPECT_FALSE(text.contains(kToken)) << text.toStdString();
    }
}

}  // namespace
