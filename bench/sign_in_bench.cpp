// Sign-in of a large account (200 tenants with 300 permissions each): decoding the answer, and the
// session state holder's signedIn from processing to idle over a database file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/user_response.h"
#include "support/session_bench_store.h"

namespace {

// Every tenant carries the same 300 permissions, and since the text writes them out for each one,
// it holds 200 x 300 = 60,000 permission strings.
QByteArray largeAnswer() {
    QJsonArray permissions;
    for (int p = 0; p < 300; ++p) permissions.append(QStringLiteral("permission number %1").arg(p));
    QJsonArray tenants;
    // The ids run from tenant0 to tenant199, so no two tenants share one.
    // BM_SignedInOfALargeAccount waits for exactly 200 tenants: with another count here and not
    // there, its wait would never end.
    for (int t = 0; t < 200; ++t) {
        const QString id = QStringLiteral("tenant%1").arg(t);
        tenants.append(QJsonObject{{"domain", id + ".example"},
                                   {"user_id", 7},
                                   {"id", id},
                                   {"company_name", QJsonObject{{"en", "Company"}, {"ar", "شركة"}}},
                                   {"company_domain", id + ".com"},
                                   {"secondary_color", "#222222"},
                                   {"primary_color", "#111111"},
                                   {"gradient_start_color", "#333333"},
                                   {"gradient_end_color", "#444444"},
                                   {"role", "manager"},
                                   {"logo_square_path", "https://cdn.example/logo.png"},
                                   {"permissions", permissions}});
    }
    const QJsonObject body{{"status", "success"},
                           {"message", QJsonObject{{"en", "Welcome"}, {"ar", "أهلا"}}},
                           {"user", QJsonObject{{"id", 7}, {"name", "Sara"}}},
                           {"token", "token"},
                           {"tenants", tenants}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Parses the text, maps the JSON object to a response and converts that to the entity. Text that
// is not valid JSON gives the mapper an empty object, with no error at the parsing step.
UserEntity decode(const QByteArray& body) {
    return toEntity(UserResponseMapper::fromJson(QJsonDocument::fromJson(body).object()));
}

}  // namespace

// Target: under 20 ms.
static void BM_DecodeALargeSignInAnswer(benchmark::State& state) {
    const QByteArray body = largeAnswer();
    for (auto _ : state) {
        // The entity lives for one round, so freeing its 200 tenants counts in the time as well.
        UserEntity entity = decode(body);
        benchmark::DoNotOptimize(entity);
    }
}
BENCHMARK(BM_DecodeALargeSignInAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target: under 100 ms from the processing state to the idle state with the stored account.
static void BM_SignedInOfALargeAccount(benchmark::State& state) {
    BenchSession session;
    const UserEntity entity = decode(largeAnswer());
    for (auto _ : state) {
        QElapsedTimer timer;
        bool started = false;
        bool done = false;
        // Connected before the event is added, so the change to processing cannot be missed. The
        // lambda holds references to this round's timer and flags.
        const auto connection = QObject::connect(session.bloc.get(), &BlocBase::stateChanged, [&] {
            const AppSessionState& now = session.bloc->state();
            // The session is kept from round to round, so from the second one on the state already
            // is idle with 200 tenants. Only an idle state seen after processing ends the wait,
            // and the clock starts at processing, not when the event is added.
            if (now.status == AppSessionStatus::processing && !started) {
                started = true;
                timer.start();
            } else if (started && now.isIdle() && now.snapshot && now.snapshot->tenants.size() == 200) {
                done = true;
            }
        });
        session.bloc->add(AppSessionSignedIn{entity.user, entity.tenants});
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The library wants seconds: 80,000,000 ns become 0.08. The clock is read before the quiet
        // period below, which is therefore not counted.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        // Must come before the round ends: a later state change would otherwise call a lambda
        // whose timer and flags are gone.
        QObject::disconnect(connection);
        // Let the table watches' re-reads pass before the next round.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
BENCHMARK(BM_SignedInOfALargeAccount)->Unit(benchmark::kMillisecond)->UseManualTime();
