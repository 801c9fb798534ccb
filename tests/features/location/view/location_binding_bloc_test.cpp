/*
 * Tests the location binding bloc against loopback servers, with the session, secure storage and
 * database behind it. Each fixture test starts signed in with two tenants and a bloc without an
 * admin; it queues answers, adds events and waits for a state, then checks the requests sent and
 * what was stored. Answers must be queued before the event that asks for them. Time moves only
 * when a test advances the manual clock, which separates outcomes that come at once from those
 * that follow a wait. The last test needs no fixture and checks text forms only.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "core/app_session/data/app_session_prefs.h"
#include "core/services/logging/app_bloc_observer.h"
#include "support/log_capture.h"
#include "support/posted_events.h"
#include "features/location/location_world.h"

using namespace location_test;
using namespace test_support;

namespace {

const QString kServerError = QStringLiteral("Something Went Wrong!");

// Points into the given state, so the result is valid only while that state lives and keeps its
// status. Null means any other status, including idle and submitting.
const Failure* bindFailure(const LocationBindingState& s) {
    const auto* failure = std::get_if<BindStatusFailure>(&s.status);
    return failure ? &failure->failure : nullptr;
}
const BindStatusSuccess* bindSuccess(const LocationBindingState& s) { return std::get_if<BindStatusSuccess>(&s.status); }
// A rename success is a separate status and does not count as an end here, so rename tests wait
// for their own condition.
bool bindEnded(const LocationBindingState& s) { return bindFailure(s) || bindSuccess(s); }
SelectLocationEntity branch(int id) { return SelectLocationEntity{id, {{"en", QStringLiteral("Branch %1").arg(id)}}, {}}; }

class LocationBindingBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Signs in with both tenants, so that a test can switch from acme to globex. The bloc is
        // made without an admin session.
        w.signIn(true);
        w.makeBloc();
    }

    // Chooses the user type, acme and the location.
    void choose(bool personal, int locationId) {
        // The order matters: choosing another tenant clears the location, so the location comes
        // last. Waiting for its id alone is enough, since the two earlier events were added before
        // it.
        w.bloc->add(LocationBindingUserTypeSelected{personal});
        w.bloc->add(LocationBindingTenantSelected{w.acme});
        ASSERT_TRUE(w.run(LocationBindingLocationSelected{branch(locationId)},
                          [&](const auto& s) { return s.selection.location && s.selection.location->id == locationId; }));
    }

    // Binds to location 4 as a shared store device with the answer and waits for the outcome.
    const LocationBindingState& bind(LoopbackHttpServer::Response response, bool personal = false, int locationId = 4) {
        // A failed assertion inside choose leaves only choose, and the bind below still goes on,
        // so one fault may report twice.
        choose(personal, locationId);
        w.world.server.onNext("POST", "/api/set-location", std::move(response));
        w.bloc->add(LocationBindingSubmitted{QStringLiteral("Front Desk")});
        // An outcome left from an earlier bind would end this wait too early, so a second bind on
        // the same bloc needs a reset before it. EXPECT is used because ASSERT cannot return from
        // a function with a result.
        EXPECT_TRUE(waitUntil([&] { return bindEnded(w.bloc->state()); })) << w.bloc->state().describe().toStdString();
        // This is the bloc's own state and not a copy, so read it before adding events that change
        // it.
        return w.bloc->state();
    }

    // The next location list answer waits until the test lets it go, so that events arrive during the load.
    std::shared_ptr<AnswerHold> heldList(QByteArray body) {
        auto response = answer(200, std::move(body));
        // The queued response and the caller share this hold. The server keeps the answer back
        // until release() is called, which a test must do for the load to end.
        response.hold = std::make_shared<AnswerHold>();
        w.world.server.onNext("GET", "/api/location-list", response);
        return response.hold;
    }

    // GoogleTest builds a new fixture for each test, so servers, storage and clock start fresh
    // every time.
    LocationWorld w;
};

TEST_F(LocationBindingBlocTest, ANewSharedDeviceIsBoundStoredAndShownByTheSession) {
    // Success needs more than the answer: the session must also show location 4, so the stored
    // values checked below are already in place.
    const LocationBindingState& s = bind(answer(200, bindAnswer(4, "loc-new-1")));
    ASSERT_TRUE(bindSuccess(s)) << s.describe().toStdString();
    EXPECT_FALSE(bindSuccess(s)->requiresLogout);
    EXPECT_EQ(bindSuccess(s)->message.value("en").toString(), "Bound");

    const auto request = w.requestsTo("/api/set-location").back();
    // The whole object is compared, so an extra key would fail the test. A device not bound before
    // thus sends neither a device id nor a token.
    EXPECT_EQ(parse(request.body), (QJsonObject{{"id", 4}, {"version", SetLocationParams::applicationVersion()},
                                                {"device_name", "Front Desk"}, {"tenant", "acme"}}));
    EXPECT_EQ(w.world.keyringItem(AppSessionPrefs::locationTokenKey), QStringLiteral("loc-new-1"));
    EXPECT_EQ(w.world.store.prefs->deviceMode().read(), QStringLiteral("store"));
    const auto row = await(w.world.store.database.db().locationDao().get());
    ASSERT_TRUE(row.has_value());
    // The row has the fixed id 1, while the server's location id is kept in its own column.
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->locationId, 4);
}

TEST_F(LocationBindingBlocTest, APersonalBindOfANewDeviceAsksForALogout) {
    // Differs from the shared bind above only in the personal flag, so the flag alone turns
    // requiresLogout from false to true.
    const LocationBindingState& s = bind(answer(200, bindAnswer(4, "loc-new-2")), true);
    ASSERT_TRUE(bindSuccess(s)) << s.describe().toStdString();
    EXPECT_TRUE(bindSuccess(s)->requiresLogout);
}

TEST_F(LocationBindingBlocTest, ABindTheSessionNeverShowsFailsAfterTheWaitOnTheClock) {
    // The bind helper cannot be used here, as it waits for an outcome that comes only after the
    // clock has moved.
    choose(false, 4);
    // The server binds another location than the one chosen: the session never shows location 4.
    w.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(5, "loc-other")));
    w.bloc->add(LocationBindingSubmitted{QStringLiteral("Front Desk")});
    // The session does take a location, number 5, so the bind is waiting for the right id and not
    // merely for any location.
    ASSERT_TRUE(waitUntil([&] { return w.world.session->currentSnapshot()->location.has_value(); }));
    // Lets the answer be fully handled before the clock moves, so that the whole advance counts
    // towards the wait.
    ASSERT_TRUE(w.world.settle());
    // The wait is 8000 ms: at 7900 the bloc is still submitting, and the further 100 ms reach the
    // limit and end it with a failure.
    w.clock.advance(std::chrono::milliseconds(7900));
    w.settleBloc();
    EXPECT_TRUE(w.bloc->state().isSubmitting());
    w.clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return bindFailure(w.bloc->state()) != nullptr; }));
    EXPECT_EQ(bindFailure(w.bloc->state())->en, kServerError);
    EXPECT_EQ(bindFailure(w.bloc->state())->icon, FailureIcons::networkCheck);
}

TEST_F(LocationBindingBlocTest, AnEmptyTokenIsRefusedAtOnceAndTheDeviceStaysBound) {
    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, "loc-good")))));
    ASSERT_TRUE(w.world.settle());
    // Clears the first success, which would otherwise satisfy the wait inside the next bind.
    w.bloc->add(LocationBindingReset{});
    // The clock is not advanced in this test, so the failure cannot come from the 8-second wait
    // for the session.
    const LocationBindingState& s = bind(answer(200, bindAnswer(6, "")), false, 6);
    ASSERT_TRUE(bindFailure(s));
    EXPECT_EQ(bindFailure(s)->en, kServerError);
    ASSERT_TRUE(w.world.settle());
    // The refused bind must leave every place that holds the binding as it was: secure storage,
    // the HTTP client, the device mode setting, the database row and the session snapshot. The row
    // still says 4, not 6.
    EXPECT_EQ(w.world.keyringItem(AppSessionPrefs::locationTokenKey), QStringLiteral("loc-good"));
    EXPECT_EQ(w.world.http->locationToken(), QStringLiteral("loc-good"));
    EXPECT_EQ(w.world.store.prefs->deviceMode().read(), QStringLiteral("store"));
    EXPECT_EQ(await(w.world.store.database.db().locationDao().get())->locationId, 4);
    EXPECT_EQ(w.world.session->currentSnapshot()->deviceMode, DeviceMode::store);
}

TEST_F(LocationBindingBlocTest, AStoreThatLostItsLocationTokenIsActivatedAgainUnderItsIdAndName) {
    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, "loc-first")))));
    ASSERT_TRUE(w.world.settle());
    // Nothing to do for a device that holds its token.
    w.bloc->add(LocationBindingReset{});
    // The reset removed the choices, so this request could only draw on the session. The count of
    // one below is the first bind, which shows that nothing more was sent.
    w.bloc->add(LocationBindingReactivationRequested{});
    w.settleBloc();
    EXPECT_EQ(w.requestsTo("/api/set-location").size(), 1u);

    // The secure storage lost the token: the session read next waits for activation.
    await(w.world.tokens->setLocationToken(std::nullopt));
    w.world.session->add(AppSessionSnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = w.world.session->currentSnapshot();
        return snapshot && snapshot->needsActivation();
    }));
    ASSERT_TRUE(w.world.settle());
    w.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(4, "loc-again")));
    // No tenant or location is chosen before this event, so the bind takes them from what the
    // session still knows about the device.
    ASSERT_TRUE(w.run(LocationBindingReactivationRequested{}, [](const auto& s) { return bindEnded(s); }));
    ASSERT_TRUE(bindSuccess(w.bloc->state())) << w.bloc->state().describe().toStdString();
    EXPECT_FALSE(bindSuccess(w.bloc->state())->requiresLogout);

    // The kept id and name, and no token to show.
    const auto request = w.requestsTo("/api/set-location").back();
    const QJsonObject body = parse(request.body);
    EXPECT_EQ(body.value("device_id"), QStringLiteral("dev-42")) << request.body.toStdString();
    EXPECT_EQ(body.value("device_name"), QStringLiteral("Front Desk"));
    EXPECT_EQ(body.value("id"), 4);
    // In Qt a missing key reads as undefined, for which isNull() is false. The key must therefore
    // be present with a null value.
    EXPECT_TRUE(body.value("token").isNull());
    // The old token must not come back through the header either, for instance from a value still
    // held in memory.
    EXPECT_NE(request.headers.value("authorization"), "Bearer loc-first");
    EXPECT_EQ(w.world.keyringItem(AppSessionPrefs::locationTokenKey), QStringLiteral("loc-again"));
    const auto snapshot = w.world.session->currentSnapshot();
    // Id, name and location are the same as before the loss; only the token is new and the need
    // for activation is gone.
    EXPECT_FALSE(snapshot->needsActivation());
    EXPECT_EQ(snapshot->deviceMode, DeviceMode::store);
    EXPECT_EQ(snapshot->deviceId, QStringLiteral("dev-42"));
    EXPECT_EQ(snapshot->deviceName, QStringLiteral("Front Desk"));
    EXPECT_EQ(snapshot->location->id, 4);
}

TEST_F(LocationBindingBlocTest, AFailedRequestEndsAtOnceWithItsFailureAndWritesNothing) {
    // The clock stands still here, so the failure comes straight from the answer and carries the
    // server's own English text instead of the general one.
    const LocationBindingState& s = bind(answer(422, R"({"message":{"en":"Location closed","ar":"مغلق"}})"));
    ASSERT_TRUE(bindFailure(s));
    EXPECT_EQ(bindFailure(s)->en, "Location closed");
    // The device was never bound in this test, so both the stored token and the session's location
    // must still be absent.
    EXPECT_FALSE(w.world.keyringItem(AppSessionPrefs::locationTokenKey).has_value());
    EXPECT_FALSE(w.world.session->currentSnapshot()->location.has_value());
}

TEST_F(LocationBindingBlocTest, AnActiveAdminSessionLendsItsTokenToTheBindAndTheNameCheck) {
    // Without an admin session the device mode chooses: here the user's token.
    w.world.http->setUserToken(QStringLiteral("user-tok"));
    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, "loc-a")))));
    EXPECT_EQ(w.requestsTo("/api/set-location").back().header("Authorization"), "Bearer user-tok");
    ASSERT_TRUE(w.world.settle());

    // The bloc receives its admin session when it is built, so adding an admin means closing this
    // one and making another, in that order.
    w.bloc->close();
    w.makeAdmin();
    w.makeBloc();
    // The login goes to the central server, while the name check and the bind below go to the
    // tenants' server.
    w.world.central.onNext("POST", "/api/auth/login",
                           answer(200, signInAnswer(QJsonArray{tenantJson("acme", "Acme", {"change device location"})},
                                                    QStringLiteral("admin-tok"))));
    w.admin->add(AdminSessionLoginRequested{LoginParams{"boss@example.com", IdentifierType::email, "pw"}});
    ASSERT_TRUE(waitUntil([&] { return w.admin->isActive(); }));

    // A new bloc starts without choices. The tenant is set here but the location is left out on
    // purpose, to show where the check takes it from.
    w.bloc->add(LocationBindingTenantSelected{w.acme});
    w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    ASSERT_TRUE(w.run(LocationBindingDeviceNameCheckRequested{QStringLiteral("  Till  ")},
                      [](const auto& s) { return std::holds_alternative<NameCheckAvailable>(s.nameCheck); }));
    const auto check = w.requestsTo("/api/check-device-name").back();
    EXPECT_EQ(check.header("Authorization"), "Bearer admin-tok");
    // No location chosen: the session's bound one, and the name trimmed.
    EXPECT_EQ(check.query, "location_id=4&device_name=Till");

    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, "loc-b")))));
    EXPECT_EQ(w.requestsTo("/api/set-location").back().header("Authorization"), "Bearer admin-tok");
    // A known device sends its id and current token, and no tenant of its own.
    const QJsonObject body = parse(w.requestsTo("/api/set-location").back().body);
    EXPECT_EQ(body.value("device_id").toString(), "dev-42");
    // The token sent is "loc-a" from the first bind; "loc-b" arrives only in the answer to this
    // request. The admin token travels in the header and the location token in the body, so the
    // two do not replace each other.
    EXPECT_EQ(body.value("token").toString(), "loc-a");
}

TEST_F(LocationBindingBlocTest, SelectionsAndRequestsThatLackTheirChoicesChangeNothing) {
    // No tenant: the lists stay idle, a check and a bind do nothing.
    w.bloc->add(LocationBindingLocationsRequested{true});
    w.bloc->add(LocationBindingRegisteredDevicesRequested{true});
    w.bloc->add(LocationBindingDeviceNameCheckRequested{QStringLiteral("Till")});
    w.bloc->add(LocationBindingSubmitted{QStringLiteral("Till")});
    w.settleBloc();
    // Comparing with a default state covers all that its equality compares, so an error or a
    // loading mark left behind would also show.
    EXPECT_EQ(w.bloc->state(), LocationBindingState{});
    EXPECT_TRUE(w.requestsTo("/api/location-list").empty());

    // A load-more on an idle list fetches nothing; a tenant without a location loads no devices.
    w.bloc->add(LocationBindingTenantSelected{w.acme});
    w.bloc->add(LocationBindingLocationsRequested{false});
    w.bloc->add(LocationBindingRegisteredDevicesRequested{true});
    // A tenant is chosen now but no location, and the submit must still leave the status idle
    // instead of ending in a failure.
    w.bloc->add(LocationBindingSubmitted{QStringLiteral("Till")});
    w.settleBloc();
    EXPECT_TRUE(w.bloc->state().locations.list.isIdle());
    EXPECT_TRUE(w.bloc->state().devices.list.isIdle());
    EXPECT_TRUE(std::holds_alternative<BindStatusIdle>(w.bloc->state().status));
    EXPECT_TRUE(w.requestsTo("/api/location-list").empty());
}

TEST_F(LocationBindingBlocTest, ATenantChangeClearsTheLocationAndListsButKeepsTheOutcomes) {
    w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(1, 3, 3, 1, false)));
    // The HTTP status is 200 but the body says "taken". The bloc treats this as a failure, and the
    // check below expects it to carry the code 422.
    w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"taken","message":{"en":"Taken"}})"));
    choose(true, 2);
    // The list is loaded first, so that finding it idle after the tenant change proves that it was
    // cleared.
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{true}, [](const auto& s) { return s.locations.list.isLoaded(); }));
    ASSERT_TRUE(w.run(LocationBindingDeviceNameCheckRequested{QStringLiteral("Till")},
                      [](const auto& s) { return std::holds_alternative<NameCheckUnavailable>(s.nameCheck); }));
    EXPECT_EQ(std::get<NameCheckUnavailable>(w.bloc->state().nameCheck).failure.statusCode, 422);

    // The same tenant again (another copy): nothing changes.
    TenantEntity sameId = w.acme;
    // Only the name differs and the id stays "acme", so this shows that tenants are told apart by
    // id when one is chosen.
    sameId.companyNameEn = "Renamed";
    // Must be a copy, since a reference would follow the bloc and the comparison below would
    // always hold.
    const LocationBindingState before = w.bloc->state();
    w.bloc->add(LocationBindingTenantSelected{sameId});
    w.settleBloc();
    EXPECT_EQ(w.bloc->state(), before);

    ASSERT_TRUE(w.run(LocationBindingTenantSelected{w.globex}, [](const auto& s) { return s.selection.tenant->id == "globex"; }));
    const LocationBindingState& after = w.bloc->state();
    // Location 2 belonged to acme, so it goes with the tenant, while the personal choice and the
    // result of the name check stay.
    EXPECT_FALSE(after.selection.location.has_value());
    EXPECT_EQ(after.selection.isPersonalDevice, true);
    EXPECT_TRUE(after.locations.list.isIdle());
    EXPECT_TRUE(after.devices.list.isIdle());
    EXPECT_EQ(after.nameCheck, before.nameCheck);
}

TEST_F(LocationBindingBlocTest, ASearchIsTrimmedAndRefreshesAfterItsWaitOnTheClock) {
    // A standing answer, unlike onNext, because this test makes two list requests.
    w.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 2, 2, 1, false)));
    w.bloc->add(LocationBindingTenantSelected{w.acme});
    ASSERT_TRUE(w.run(LocationBindingSearchChanged{QStringLiteral("  north  "), "en"},
                      [](const auto& s) { return s.locations.search == "north"; }));
    // The wait is 300 ms: at 299 no request may have gone out, and the next millisecond starts the
    // load.
    w.clock.advance(std::chrono::milliseconds(299));
    w.settleBloc();
    EXPECT_TRUE(w.requestsTo("/api/location-list").empty());
    w.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return w.bloc->state().locations.list.isLoaded(); }));
    EXPECT_EQ(QUrlQuery(w.requestsTo("/api/location-list").back().query).queryItemValue("search"), "north");

    // An all-blank text is stored empty and sends no search key.
    ASSERT_TRUE(w.run(LocationBindingSearchChanged{QStringLiteral("   "), "en"}, [](const auto& s) { return s.locations.search.isEmpty(); }));
    w.clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return w.requestsTo("/api/location-list").size() == 2; }));
    // The full query is compared, which shows that the search key is left out entirely and that
    // the refresh starts again at page 1.
    EXPECT_EQ(w.requestsTo("/api/location-list").back().query, "per_page=15&page=1");
}

TEST_F(LocationBindingBlocTest, ANewerSearchDuringALoadIsKeptAndLoadedWhenTheLoadEnds) {
    w.bloc->add(LocationBindingTenantSelected{w.acme});
    const auto firstPage = heldList(locationsPage(1, 15, 40, 1, true));
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{true}, [](const auto& s) { return s.locations.list.isLoading(); }));
    // Waits until the server holds the request, so the first queued answer is taken and the one
    // queued next can only go to a second request.
    ASSERT_TRUE(waitUntil([&] { return firstPage->holding() == 1; }));
    // The search's own refresh arrives while the load runs and is dropped.
    w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(30, 31, 2, 1, false)));
    ASSERT_TRUE(w.run(LocationBindingSearchChanged{QStringLiteral("north"), "en"}, [](const auto& s) { return s.locations.search == "north"; }));
    w.clock.advance(std::chrono::milliseconds(300));
    // One answer is still held back, so settleBloc, which waits for answers in flight, does not
    // fit here. Draining the posted events is enough to handle the refresh.
    ASSERT_TRUE(drainPostedEvents());
    EXPECT_EQ(w.requestsTo("/api/location-list").size(), 1u);
    EXPECT_TRUE(w.bloc->state().locations.list.isLoading());
    firstPage->release();
    // The held page brings 15 items and the search answer only 2, so waiting for a size of 2 skips
    // any moment at which the first page is shown.
    ASSERT_TRUE(waitUntil([&] {
        const auto& s = w.bloc->state().locations;
        return s.list.isLoaded() && s.list.itemsOrEmpty().size() == 2;
    })) << w.bloc->state().describe().toStdString();
    EXPECT_EQ(w.bloc->state().locations.search, "north");
    const auto sent = w.requestsTo("/api/location-list");
    ASSERT_EQ(sent.size(), 2u);
    // The second request went out without a further event from the test: when the first load
    // ended, the bloc loaded again with the newer text.
    EXPECT_EQ(QUrlQuery(sent[1].query).queryItemValue("search"), "north");
}

TEST_F(LocationBindingBlocTest, AnswersThatDoNotDecodeEndTheirOperationWithTheServerErrorText) {
    // The answers all have status 200 and valid JSON, but lack fields or have a wrong type, as
    // with the number 5 for a name. The failures therefore come from decoding and not from the
    // transport.
    w.world.server.on("GET", "/api/location-list", answer(200, R"({"status":"success"})"));
    w.world.server.on("GET", "/api/location-devices", answer(200, R"({"pagination":{}})"));
    w.world.server.on("GET", "/api/check-device-name", answer(200, R"({"message":{}})"));
    w.world.server.on("POST", "/api/set-location", answer(200, R"({"token":"x"})"));
    w.world.server.on("POST", "/api/device-name-change", answer(200, R"({"device_name":5})"));
    // Tenant and location must both be chosen, or the device list and the submit would do nothing
    // and the waits below would fail.
    choose(false, 4);
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{true}, [](const auto& s) { return s.locations.list.isError(); }));
    EXPECT_EQ(w.bloc->state().locations.list.asError()->failure.en, kServerError);
    ASSERT_TRUE(w.run(LocationBindingRegisteredDevicesRequested{true}, [](const auto& s) { return s.devices.list.isError(); }));
    ASSERT_TRUE(w.run(LocationBindingDeviceNameCheckRequested{QStringLiteral("Till")},
                      [](const auto& s) { return std::holds_alternative<NameCheckUnavailable>(s.nameCheck); }));
    EXPECT_EQ(std::get<NameCheckUnavailable>(w.bloc->state().nameCheck).failure.en, kServerError);
    ASSERT_TRUE(w.run(LocationBindingSubmitted{QStringLiteral("Till")}, [](const auto& s) { return bindFailure(s) != nullptr; }));
    EXPECT_EQ(bindFailure(w.bloc->state())->en, kServerError);
    // Removes the failure of the bind, so that the next wait can be met only by the failure of the
    // rename.
    w.bloc->add(LocationBindingReset{});
    ASSERT_TRUE(w.run(LocationBindingRenameDeviceRequested{QStringLiteral("Till")}, [](const auto& s) { return bindFailure(s) != nullptr; }));
    // The bind answer did contain a token, "x", but since the rest could not be decoded, nothing
    // of it was stored.
    EXPECT_FALSE(w.world.keyringItem(AppSessionPrefs::locationTokenKey).has_value());
}

TEST_F(LocationBindingBlocTest, PagesAppendAndALatePageLandsAfterAReset) {
    w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(1, 15, 20, 1, true)));
    w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(16, 20, 20, 2, false)));
    w.bloc->add(LocationBindingTenantSelected{w.acme});
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{true}, [](const auto& s) { return s.locations.list.isLoaded(); }));
    // The second page has only five items, 16 to 20. A size of 20 therefore shows that they were
    // added to the first 15 and did not replace them.
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{false},
                      [](const auto& s) { return s.locations.list.itemsOrEmpty().size() == 20; }));
    EXPECT_FALSE(w.bloc->state().locations.list.canLoadMore());

    // This refresh is held on the server while the reset below runs, so its answer arrives when
    // the tenant is already gone.
    const auto late = heldList(locationsPage(1, 3, 3, 1, false));
    ASSERT_TRUE(w.run(LocationBindingLocationsRequested{true}, [](const auto& s) { return s.locations.list.isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return late->holding() == 1; }));
    ASSERT_TRUE(w.run(LocationBindingReset{}, [](const auto& s) { return !s.selection.tenant.has_value(); }));
    late->release();
    // The reset does not cancel a running load: its three items still appear in the list, but they
    // do not bring the cleared tenant back.
    ASSERT_TRUE(waitUntil([&] { return w.bloc->state().locations.list.itemsOrEmpty().size() == 3; }));
    EXPECT_FALSE(w.bloc->state().selection.tenant.has_value());
}

TEST_F(LocationBindingBlocTest, ARenameEndsInItsSuccessAndTheSessionTakesTheName) {
    // A rename applies to a bound device, so the bind comes first. Its success need not be reset,
    // because the wait below looks for a different status.
    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, "loc-r")))));
    ASSERT_TRUE(w.world.settle());
    w.world.server.onNext("POST", "/api/device-name-change",
                          answer(200, R"({"device_name":"Till 9","device_id":"d9","message":{"en":"Renamed"}})"));
    ASSERT_TRUE(w.run(LocationBindingRenameDeviceRequested{QStringLiteral("Till 9")}, [](const auto& s) {
        return std::holds_alternative<BindStatusRenameSuccess>(s.status);
    }));
    EXPECT_EQ(std::get<BindStatusRenameSuccess>(w.bloc->state().status).deviceName, "Till 9");
    // The status can change before the session has read the new name, so the session gets its own
    // wait.
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = w.world.session->currentSnapshot();
        return snapshot && snapshot->deviceName == QStringLiteral("Till 9");
    }));
}

TEST_F(LocationBindingBlocTest, NoTokenOfABindReachesTheLogOrATextForm) {
    const QString token = QStringLiteral("loc-SECRET-7");
    const QString admin = QStringLiteral("admin-SECRET-8");
    ASSERT_EQ(BlocObserver::global(), nullptr);  // the tests run without one
    // Without an observer the bloc's events and state changes would not be reported, and the
    // search for the token would have little to look at.
    BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root()));
    LogCapture log;
    ASSERT_TRUE(bindSuccess(bind(answer(200, bindAnswer(4, token)))));
    ASSERT_TRUE(w.world.settle());
    // The observer is global, so it is removed again for the tests that follow in the same
    // process; the captured lines remain readable.
    BlocObserver::setGlobal(nullptr);
    // With an empty log the loop below would pass without checking a single line.
    EXPECT_FALSE(log.allMessages().isEmpty());
    for (const QString& line : log.allMessages()) EXPECT_FALSE(line.contains(token)) << line.toStdString();

    const LocationSetResponse response = LocationSetResponse::fromJson(parse(bindAnswer(4, token)));
    // The log may not show every type, so the text forms of objects that hold a token are also
    // checked directly. The token and the admin token are given in plain form here, which makes
    // any leak visible.
    const std::vector<std::pair<const char*, QString>> texts = {
        {"bind params", SetLocationParams{"acme", 4, false, "Till", QStringLiteral("dev"), token, admin}.describe()},
        {"check params", CheckDeviceNameParams{4, "Till", "acme", admin}.describe()},
        {"bind answer", response.describe()},
        {"state", w.bloc->state().describe()},
    };
    // Each of the four texts is searched for both secrets, eight checks in all, and a failure
    // names the text it came from.
    for (const auto& [name, text] : texts)
        for (const QString& secret : {token, admin}) EXPECT_FALSE(text.contains(secret)) << name << ": " << text.toStdString();
}

// These texts are compared word for word, so changing a name or the order of fields in describe
// breaks the test. The first check looks for a part only, as the state's text holds other fields
// too.
TEST(LocationBindingTextsTest, EventsAndStatesNameTheirFieldsWithoutSecrets) {
    LocationBindingState state;
    state.status = BindStatusSuccess{QJsonObject{{"en", "Bound"}}, true};
    EXPECT_TRUE(describe(state).contains("BindStatus.success(message: {\"en\":\"Bound\"}, requiresLogout: true)"));
    // The event is wrapped in its common type first, so the describe for all events is the one
    // tested.
    EXPECT_EQ(describe(LocationBindingEvent(LocationBindingSearchChanged{"north", "ar"})),
              "LocationBindingEvent.searchChanged(query: north, locale: ar)");
    EXPECT_EQ(describe(NameCheckStatus(NameCheckChecking{})), "NameCheckStatus.checking()");
}

}  // namespace
