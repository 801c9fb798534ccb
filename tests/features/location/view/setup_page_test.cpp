/*
 * Drives the four-step location setup page through a real session and binding state holder against
 * a scripted test server, and checks what the page shows, requests and stores. The page tests
 * share a harness that signs in, mounts the page in a themed window and offers user-like actions
 * such as pressing Next or tapping a card. Server replies are queued before the press that
 * triggers their request, and the tests then wait on the holder's state or the page before the
 * next action. A gallery test pictures the steps by language and width, and a last test checks the
 * side of a cut name's ellipsis without the page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app_setup/settings/settings_scope.h"
#include "support/settle.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "features/location/location_world.h"
#include "features/location/view/setup_page.h"
#include "ui_kit/widgets/setup/device_name_field.h"
#include "features/location/view/widgets/setup/shared/setup_location_cards.h"
#include "ui_kit/widgets/setup/setup_nav_bar.h"
#include "features/location/view/widgets/setup/steps/device_register_step.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "features/location/view/widgets/setup/steps/setup_step_intro.h"
#include "support/gallery_check.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace location_test;
using namespace test_support;

namespace {

// The two widths stand for two layouts of the navigation bar: at 800 Previous is hidden on the
// first step and Next takes over nine tenths of the bar, at 1400 Previous shows there too.
constexpr QSize kNarrow(800, 900);
constexpr QSize kWide(1400, 950);

// The first descendant of a kit type (the kit's widgets have no meta-object of their own, so
// findChild would take any widget).
template <class T>
T* typed(const QWidget* root, const QString& name = {}) {
    // A null root gives null instead of a crash, so lookups can be nested: a missing outer widget
    // simply makes the inner search return null as well.
    if (!root) return nullptr;
    for (QWidget* child : root->findChildren<QWidget*>(name))
        if (auto* match = dynamic_cast<T*>(child)) return match;
    return nullptr;
}
// Same search as typed, but it keeps every match in the order findChildren gives them; a null root
// yields an empty list, so callers can loop over the result without a check.
template <class T>
QList<T*> allTyped(const QWidget* root, const QString& name = {}) {
    QList<T*> found;
    if (!root)
        return found;
    for (QWidget* child : root->findChildren<QWidget*>(name))
        if (auto* match = dynamic_cast<T*>(child)) found.append(match);
    return found;
}

// Uses EXPECT, so work that fails to settle marks the test as failed but lets it run on to the
// more telling checks after it.
void settle() { EXPECT_TRUE(test_support::settleWork()); }

// The setup page over the real session and binding state holder, in a themed window.
class SetupPageHarness {
public:
    // Signing in comes before makeBloc, so the state holder is made over a session that already
    // has its user. With twoTenants the page has no single tenant to pick and the first step waits
    // for a choice.
    explicit SetupPageHarness(GalleryCase c = {false, "en"}, bool twoTenants = false)
        : motion(true), platformLight(false), themed(c), flashes(w.clock) {
        w.signIn(twoTenants);
        w.makeBloc();
    }
    // Takes the page out of the window while all members still live. The page's route callback
    // writes to routes, which is declared last and so destroyed first; leaving the page to be torn
    // down with themed would let it outlive that vector.
    ~SetupPageHarness() {
        closeModals();
        themed.scope().setChild(new QWidget);
        settle();
    }

    // Must run before the helpers that read page, as they use the pointer unchecked. An empty step
    // leaves the start to the page, while a number asks for a given step, counted from 0.
    SetupPage& open(QSize size = kNarrow, std::optional<int> step = std::nullopt) {
        auto bloc = w.bloc;
        // The first callback captures its own copy of the bloc handle, so it does not depend on
        // the harness. The second only records the route, which lets tests check where the page
        // wanted to go without navigating.
        page = new SetupPage(step, [bloc](const QWidget*) { return bloc; }, [this](AppRoute r) { routes.push_back(r); });
        auto* session = new AppSessionScope(w.world.session.get());
        session->setChild(page);
        themed.scope().setChild(session);
        themed.window().resize(size);
        themed.window().show();
        settle();
        return *page;
    }

    void resize(QSize size) {
        themed.window().resize(size);
        settle();
    }

    // Runs until the condition holds, settling the page's deferred work.
    bool until(const std::function<bool()>& condition) {
        // Settles before each look at the condition, so a state change that still waits in
        // deferred work is delivered first. The result must be checked by the caller: false means
        // the condition never held in time.
        return waitUntil([&] {
            settle();
            return condition();
        });
    }

    // Looks for the status chip inside the step chip, not anywhere in the step, as the device step
    // has status chips of its own. With no chip found the result is an empty string, which fails a
    // text comparison plainly.
    QString stepChip() const {
        QWidget* view = page->stepView();
        auto* chip = typed<SetupStepChip>(view);
        auto* status = typed<AppStatusChip>(chip);
        return status ? status->label() : QString();
    }
    // Joins the heading's runs, since the two tones split one title into pieces; the summary's
    // title can then be compared as the single text "Summary Confirmation".
    QString stepTitle() const {
        QWidget* view = page->stepView();
        auto* heading = typed<AppTwoToneHeading>(typed<SetupStepIntro>(view));
        QString text;
        if (heading)
            for (const auto& run : heading->runs()) text += run.text;
        return text;
    }
    AppActionButton* nextButton() const { return page->navBar()->nextButton(); }
    // Checks that Next would accept the press before clicking, so a disabled button fails here
    // with the step's key rather than later in a wait. ASSERT returns from this helper alone: the
    // calling test carries on after a failure.
    void pressNext() {
        ASSERT_TRUE(nextButton()->acceptsPress()) << page->stepKey().toStdString();
        nextButton()->click();
        settle();
    }
    void tap(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    template <class T>
    T* inStep(const QString& name = {}) const {
        return typed<T>(page->stepView(), name);
    }
    // Taps the location card of an id; false when it is not shown.
    bool tapLocation(int id) {
        // The cards are areas within one widget, not child widgets, so the click goes to the
        // shared widget at the centre of the rectangle found for the id. An empty rectangle means
        // the id is not shown and nothing is clicked.
        auto* cards = typed<SetupLocationCards>(page->stepView());
        const QRect box = cards ? cards->cardRect(QString::number(id)) : QRect();
        if (box.isEmpty()) return false;
        QTest::mouseClick(cards, Qt::LeftButton, {}, box.center());
        settle();
        return true;
    }
    bool showsLocation(int id) const {
        auto* cards = typed<SetupLocationCards>(page->stepView());
        return cards && !cards->cardRect(QString::number(id)).isEmpty();
    }
    void closeModals() {
        // Modals can be stacked, so the loop takes the top one off until no host or no route is
        // left. The QPointer matters because pop may already delete the route; only a surviving
        // one has its closing transition finished.
        while (ModalHost* host = ModalHost::maybeOf(&themed.scope())) {
            QPointer<ModalRoute> top = host->top();
            if (!top) break;
            top->pop();
            if (top) top->finishTransition();
            settle();
        }
    }

    // Walks a shared device through the first three steps to location 7.
    void toDeviceStep(QStringList registered = {"Front Desk", "Kitchen"}) {
        // Expects a freshly opened page on its first step with a tenant picked without a tap, so
        // it suits a harness with one tenant. Each wait confirms that the choice has reached the
        // state before Next is pressed.
        ASSERT_TRUE(until([&] { return w.bloc->state().selection.tenant.has_value(); }));
        pressNext();
        tap(inStep<QWidget>(QStringLiteral("sharedCard")));
        ASSERT_TRUE(until([&] { return w.bloc->state().selection.isPersonalDevice == false; }));
        // The reply has to be queued before the press, because entering the location step sends
        // the request. Its page covers ids 1 to 15, which is why location 7 can be tapped.
        w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(1, 15, 40, 1, true)));
        pressNext();
        ASSERT_TRUE(until([&] { return showsLocation(7); }));
        ASSERT_TRUE(tapLocation(7));
        ASSERT_TRUE(until([&] { return w.bloc->state().selection.location && w.bloc->state().selection.location->id == 7; }));
        w.world.server.onNext("GET", "/api/location-devices", answer(200, devicesPage(registered, int(registered.size()), 1, false)));
        pressNext();
        // The clash check compares a typed name with the registered ones, so callers may type a
        // name only once this list is loaded.
        ASSERT_TRUE(until([&] { return w.bloc->state().devices.list.isLoaded(); }));
    }

    // Declaration order is part of the setup: flashes takes w.clock, so w must be built first, and
    // the two guards precede themed so that the window is created with them in place. Destruction
    // runs the other way, with w going last.
    LocationWorld w;
    ReduceMotionGuard motion;
    PrefersDarkGuard platformLight;
    ThemedWindow themed;
    FlashClockGuard flashes;
    SetupPage* page = nullptr;
    std::vector<AppRoute> routes;
};

TEST(SetupPageTest, AWholeSetupOfASharedDeviceOnANarrowWindow) {
    SetupPageHarness h;
    SetupPage& page = h.open(kNarrow);
    // The only tenant is picked for the user and made the session's active one.
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant.has_value(); }));
    ASSERT_TRUE(h.until([&] { return h.w.world.session->currentSnapshot()->activeTenant.has_value(); }));
    EXPECT_EQ(h.stepChip(), "Step 1 From 4");
    EXPECT_FALSE(page.navBar()->previousButton()->isVisible());
    // The same button carries two labels: the last argument is false during the steps, giving
    // "Next Step", and true on the summary, giving "Submit".
    EXPECT_EQ(SetupNavBar::nextLabel(&page, false, false), "Next Step");
    EXPECT_GT(h.nextButton()->width(), page.navBar()->width() * 0.9);

    h.toDeviceStep();
    EXPECT_EQ(h.stepChip(), "Step 4 From 4");
    // The list request asked the first page for acme alone; the devices carry their location.
    const auto list = h.w.requestsTo("/api/location-list").front();
    EXPECT_EQ(list.query, "per_page=15&page=1");
    EXPECT_EQ(parse(list.body), (QJsonObject{{"tenant", "acme"}}));
    EXPECT_TRUE(h.w.requestsTo("/api/location-devices").front().query.contains("location_id=7"));

    // A registered name in another case: the chip turns to the error tone, the message shows, Next is off.
    page.deviceNameController()->setText(QStringLiteral("  front DESK "));
    settle();
    EXPECT_NE(h.inStep<AppStatusChip>(QStringLiteral("deviceChipClash")), nullptr);
    auto* step = dynamic_cast<DeviceRegisterStep*>(page.stepView());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->nameField()->errorText(),
              QStringLiteral("A device with this name is already registered at this location. Please choose a different name."));
    EXPECT_FALSE(h.nextButton()->acceptsPress());

    page.deviceNameController()->setText(QStringLiteral("Till 2"));
    settle();
    EXPECT_EQ(h.inStep<AppStatusChip>(QStringLiteral("deviceChipClash")), nullptr);
    // A free name is not enough to reach the summary: Next on the device step first asks the
    // server, and the status "success" in its answer lets the page move on.
    h.w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return page.showsSummary(); }));
    EXPECT_EQ(h.stepChip(), "Review");
    EXPECT_EQ(h.stepTitle(), "Summary Confirmation");
    EXPECT_EQ(SetupNavBar::nextLabel(&page, false, true), "Submit");

    h.w.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(7, "loc-7")));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return page.successSheetsOpened() == 1; }));
    const auto body = parse(h.w.requestsTo("/api/set-location").back().body);
    EXPECT_EQ(body.value("device_name").toString(), "Till 2");
    EXPECT_EQ(body.value("tenant").toString(), "acme");
    // The bind answer carries the token "loc-7"; finding it in the keyring shows that a successful
    // bind is stored, not just displayed.
    EXPECT_EQ(h.w.world.keyringItem(QStringLiteral("session.location_token")), QStringLiteral("loc-7"));
    bool titled = false;
    // Searches from the window instead of the step view, because the success sheet lies over the
    // page and is not part of the step.
    for (KitText* text : allTyped<KitText>(&h.themed.window()))
        if (text->text() == QStringLiteral("You're all set!")) titled = true;
    EXPECT_TRUE(titled);

    // Later states that repeat the success open no second sheet.
    h.w.bloc->add(LocationBindingUserTypeSelected{false});
    settle();
    EXPECT_EQ(page.successSheetsOpened(), 1);
}

TEST(SetupPageTest, ABindFailureWithoutAMessageFlashesBindFailedAndStaysOnTheSummary) {
    SetupPageHarness h;
    SetupPage& page = h.open(kWide);
    // An empty list of registered devices makes the step show a note in place of device chips.
    h.toDeviceStep({});
    EXPECT_NE(h.inStep<QWidget>(QStringLiteral("emptyLocationNote")), nullptr);
    page.deviceNameController()->setText(QStringLiteral("Till"));
    settle();
    h.w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return page.showsSummary(); }));
    // The empty message object leaves the page no server text to show, so the flash must fall back
    // to its own title, "Bind failed".
    h.w.world.server.onNext("POST", "/api/set-location", answer(500, R"({"message":{}})"));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return !AppFlash::items(&h.themed.scope()).empty(); }));
    EXPECT_EQ(AppFlash::items(&h.themed.scope()).back().title, "Bind failed");
    EXPECT_TRUE(page.showsSummary());
    // The failure must leave Next usable, so the user can submit again from the summary without
    // going through the steps anew.
    EXPECT_TRUE(h.nextButton()->acceptsPress());
}

TEST(SetupPageTest, AServerNameErrorShowsUnderTheFieldUntilTheNameIsEdited) {
    SetupPageHarness h;
    SetupPage& page = h.open(kWide);
    h.toDeviceStep();
    page.deviceNameController()->setText(QStringLiteral("Bar"));
    settle();
    // The refusal comes with HTTP 200: the status "taken" in the body decides, not the response
    // code. The message is keyed by language, and the English harness makes the page pick "Name in
    // use".
    h.w.world.server.onNext("GET", "/api/check-device-name",
                            answer(200, R"({"status":"taken","message":{"en":"Name in use"}})"));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return page.nameError().has_value(); }));
    EXPECT_EQ(*page.nameError(), "Name in use");
    EXPECT_FALSE(page.showsSummary());
    EXPECT_FALSE(h.nextButton()->acceptsPress());
    auto* step = dynamic_cast<DeviceRegisterStep*>(page.stepView());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->nameField()->errorText(), QStringLiteral("Name in use"));
    // The wide row shows Previous on every step.
    EXPECT_TRUE(page.navBar()->previousButton()->isVisible());
    page.deviceNameController()->setText(QStringLiteral("Bar 2"));
    settle();
    // The server's verdict belongs to the exact name it was asked about, so an edit alone drops
    // the error and frees Next; no new check is answered in between.
    EXPECT_FALSE(page.nameError().has_value());
    EXPECT_TRUE(h.nextButton()->acceptsPress());
}

TEST(SetupPageTest, ATenantChangeEmptiesTheSearchFieldAndTheStartStepFollowsTheRouteExtra) {
    SetupPageHarness h({false, "en"}, true);
    SetupPage& page = h.open(kWide);
    settle();
    EXPECT_FALSE(h.w.bloc->state().selection.tenant.has_value());  // two tenants: none picked
    EXPECT_FALSE(h.nextButton()->acceptsPress());
    auto cards = page.stepView()->findChildren<QWidget*>(QStringLiteral("setupChoiceCard"));
    ASSERT_EQ(cards.size(), 2);
    h.tap(typed<AppSelectableCard>(cards[0]));
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant && h.w.bloc->state().selection.tenant->id == "acme"; }));
    h.pressNext();
    h.tap(h.inStep<QWidget>(QStringLiteral("personalCard")));
    // Registered with on, unlike the onNext replies around it, as this test goes on to change the
    // search text and the tenant, after which the list may be asked for again.
    h.w.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 3, 3, 1, false)));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().locations.list.isLoaded(); }));
    page.searchController()->setText(QStringLiteral("north"));
    settle();
    EXPECT_EQ(h.w.bloc->state().locations.search, "north");
    // Two presses lead from the location step past the device type back to the tenants.
    page.navBar()->previousButton()->click();
    page.navBar()->previousButton()->click();
    settle();
    // The cards are looked up afresh, since the page has left this step and returned to it after
    // the first lookup and the old pointers may be stale.
    cards = page.stepView()->findChildren<QWidget*>(QStringLiteral("setupChoiceCard"));
    ASSERT_EQ(cards.size(), 2);
    h.tap(typed<AppSelectableCard>(cards[1]));
    // The tenant goes straight from acme to globex. What was typed for acme must not filter the
    // locations of globex, so both the field and the search held in the state have to be empty.
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant->id == "globex"; }));
    EXPECT_TRUE(page.searchController()->text().isEmpty());
    EXPECT_TRUE(h.w.bloc->state().locations.search.isEmpty());
    EXPECT_FALSE(h.w.bloc->state().selection.location.has_value());
    // Back on the first step leaves for the mode choice.
    page.navBar()->previousButton()->click();
    settle();
    ASSERT_FALSE(h.routes.empty());
    EXPECT_EQ(h.routes.back(), AppRoute::modeChoice);
}

TEST(SetupPageTest, AClaimedDeviceGoesToTheLandingPageWithoutAReset) {
    SetupPageHarness h;
    // This choice serves as a marker: a reset of the binding state would clear it, so finding it
    // still true at the end proves that none took place.
    h.w.bloc->add(LocationBindingUserTypeSelected{true});
    TenantEntity acme = h.w.acme;
    LocationEntity branch;
    branch.id = 4;
    // The token and the bound device are both in place before the page opens, so the page meets a
    // claimed session from the start.
    await(h.w.world.store.prefs->locationToken().set(QStringLiteral("loc-4")));
    h.w.world.session->add(AppSessionBindDevice{UserInfo{5, "Sara", {}, {}}, acme, branch, true, "dev", "Till", false});
    ASSERT_TRUE(h.w.world.settle());
    h.open(kNarrow, 7);
    // The requested step 7 lies beyond the end and is held to 3, the last of the four steps when
    // counting from 0.
    EXPECT_EQ(h.page->currentStep(), 3);
    ASSERT_TRUE(h.until([&] { return !h.routes.empty(); }));
    EXPECT_EQ(h.routes.front(), AppRoute::landing);
    EXPECT_EQ(h.w.bloc->state().selection.isPersonalDevice, true);
}

TEST(SetupPageTest, ScrollingToTheGridsEndLoadsTheNextPageAndBackFromTheSummaryKeepsTheName) {
    SetupPageHarness h;
    SetupPage& page = h.open(kNarrow);
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant.has_value(); }));
    h.pressNext();
    h.tap(h.inStep<QWidget>(QStringLiteral("sharedCard")));
    // Two replies for one address are used up in order: the first request gets ids 1 to 15, the
    // second ids 16 to 20 with nothing more to follow.
    h.w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(1, 15, 20, 1, true)));
    h.w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(16, 20, 20, 2, false)));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return h.showsLocation(15); }));
    auto* scroll = h.inStep<QScrollArea>(QStringLiteral("setupChoiceScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The grid must scroll far enough to tell the two positions apart. At a maximum of 41, halfway
    // is 20 and leaves 21 pixels to the end, while the later position leaves just 10.
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(bar->maximum() / 2);  // not near the end: nothing
    settle();
    EXPECT_EQ(h.w.requestsTo("/api/location-list").size(), 1u);
    bar->setValue(bar->maximum() - 10);
    // Twenty items are the 15 of the first page plus the 5 of the second, so the new page is
    // appended and does not replace the old one.
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().locations.list.itemsOrEmpty().size() == 20; }));
    EXPECT_TRUE(h.w.requestsTo("/api/location-list").back().query.contains("page=2"));

    // Location 18 comes from the second page, so this tap also shows that cards loaded by
    // scrolling can be chosen.
    ASSERT_TRUE(h.tapLocation(18));
    h.w.world.server.onNext("GET", "/api/location-devices", answer(200, devicesPage({}, 0, 1, false)));
    h.pressNext();
    page.deviceNameController()->setText(QStringLiteral("Till 5"));
    h.w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    h.pressNext();
    ASSERT_TRUE(h.until([&] { return page.showsSummary(); }));
    page.navBar()->previousButton()->click();
    settle();
    // Keys count from 0, so "step-3" is the step whose chip reads "Step 4 From 4".
    EXPECT_EQ(page.stepKey(), "step-3");
    EXPECT_EQ(page.deviceNameController()->text(), "Till 5");
    // Still one request: going back from the summary reuses the loaded devices instead of fetching
    // them again.
    EXPECT_EQ(h.w.requestsTo("/api/location-devices").size(), 1u);
}

TEST(SetupPageTest, ALanguageChangeRemakesThePageInTheNewTexts) {
    SetupPageHarness h;
    h.open(kWide);
    ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant.has_value(); }));
    EXPECT_EQ(h.stepChip(), "Step 1 From 4");
    h.themed.scope().setLocale(QLocale(QStringLiteral("ar")));
    // The remade page appears through deferred work, hence the wait; on failure the message prints
    // the chip text last seen.
    ASSERT_TRUE(h.until([&] { return h.stepChip() == QStringLiteral("الخطوة 1 من 4"); })) << h.stepChip().toStdString();
    EXPECT_EQ(h.w.bloc->state().selection.tenant->id, "acme");  // the choices stay
}

// Every step, narrow and wide, in both languages: whole texts, no overlaps, Arabic right to left.
TEST(SetupPageTest, Gallery) {
    // The tenant's name as it sends it, and the device name the cashier types.
    const QStringList data{QStringLiteral("VANTO Dudedev"), QStringLiteral("kitchen")};
    for (const GalleryCase& c : allGalleryCases()) {
        for (const auto& [size, width] : std::vector<std::pair<QSize, const char*>>{{kNarrow, "narrow"}, {kWide, "wide"}}) {
            // A new harness for each language and width keeps choices, queued replies and modals
            // of one round out of the next.
            SetupPageHarness h(c);
            SetupPage& page = h.open(size);
            // Saving an image does not create its directory, so the path has to exist before the
            // first picture.
            QDir().mkpath(QStringLiteral(VANTO_TEST_ARTIFACTS "/setup"));
            // The success sheet lies over the page: only its own content is checked then.
            auto shot = [&](const QString& name, const QWidget* checked = nullptr) {
                settle();
                // For the name "1_tenant" at the narrow size the stem is
                // "setup/setup_1_tenant_narrow"; the case adds its own part to the path, which
                // keeps the pictures of different cases apart.
                const QString stem = QStringLiteral("setup/setup_%1_%2").arg(name, QLatin1String(width));
                // Without a given widget the whole window is checked. Problems are reported with
                // EXPECT, so the picture is still saved and can be looked at when the check fails.
                const QStringList problems = galleryProblems(checked ? *checked : h.themed.window(), c.picture(data));
                EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << ":\n"
                                                << problems.join(QLatin1Char('\n')).toStdString();
                const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem);
                ASSERT_TRUE(h.themed.window().grab().toImage().save(path)) << path.toStdString();
            };
            ASSERT_TRUE(h.until([&] { return h.w.bloc->state().selection.tenant.has_value(); }));
            shot(QStringLiteral("1_tenant"));
            h.pressNext();
            h.tap(h.inStep<QWidget>(QStringLiteral("sharedCard")));
            shot(QStringLiteral("2_type"));
            // Ids 3 to 8 give a short grid of six cards that still contains location 7, the one
            // tapped next.
            h.w.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(3, 8, 40, 1, true)));
            h.pressNext();
            ASSERT_TRUE(h.until([&] { return h.showsLocation(7); }));
            ASSERT_TRUE(h.tapLocation(7));
            shot(QStringLiteral("3_location"));
            h.w.world.server.onNext("GET", "/api/location-devices",
                                    answer(200, devicesPage({"Front Desk", "Kitchen", "Till 1"}, 9, 1, true)));
            h.pressNext();
            ASSERT_TRUE(h.until([&] { return h.w.bloc->state().devices.list.isLoaded(); }));
            // Differs from the registered "Kitchen" in case alone, so picture 4 shows the clash.
            // Next is off in that state, which is why the name changes to "Till 2" before the
            // press.
            page.deviceNameController()->setText(QStringLiteral("kitchen"));
            shot(QStringLiteral("4_device"));
            page.deviceNameController()->setText(QStringLiteral("Till 2"));
            h.w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
            h.pressNext();
            ASSERT_TRUE(h.until([&] { return page.showsSummary(); }));
            shot(QStringLiteral("5_summary"));
            h.w.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(7, "loc-7")));
            h.pressNext();
            // Waits for the bind status, not for the sheet; the settle after it gives the sheet
            // time to open before the picture is taken.
            ASSERT_TRUE(h.until([&] { return std::holds_alternative<BindStatusSuccess>(h.w.bloc->state().status); }));
            settle();
            shot(QStringLiteral("6_success"), page.successSheetsOpened() ? typed<QWidget>(&h.themed.window(), QStringLiteral("setupSuccess")) : nullptr);
        }
    }
}

// A cut location name ends in its ellipsis at its own end in either language: a Latin name on its
// right, an Arabic one on its left.
TEST(SetupLocationCardsTest, ACutNameEndsInItsEllipsisAtItsOwnEnd) {
    // Both names are far too long for a card 200 wide, so each must be cut.
    const QString latin = QStringLiteral("Riyadh Olaya Flagship Store and Drive-Through Counter");
    const QString arabic = QStringLiteral("متجر الرياض الرئيسي في العليا ونافذة خدمة السيارات");
    for (const char* language : {"en", "ar"})
        for (const QString& name : {latin, arabic}) {
            SCOPED_TRACE(std::string(language) + (name == latin ? " Latin" : " Arabic"));
            ThemedWindow themed(GalleryCase{false, language});
            ASSERT_TRUE(themed.ready());
            auto* cards = new SetupLocationCards({SetupLocation{QStringLiteral("1"), name, QString()}}, std::nullopt,
                                                 [](QString) {}, 1.0, 200);
            themed.scope().setChild(cards);
            // The cards compute their height from the width, so the widget gets the height that
            // belongs to 200 before it is drawn.
            cards->resize(200, cards->heightForWidth(200));
            // Stands in for a screen as the paint target and keeps the drawn text runs, so the
            // test can examine positions of text instead of pixels.
            PaintedTexts drawn(cards->size());
            {
                QPainter painter(&drawn);
                painter.setLayoutDirection(cards->layoutDirection());  // as a painter on the cards takes it
                cards->render(&painter);
            }
            // The line is found by the name's first word, such as "Riyadh", because the end is cut
            // off and the full name is never drawn. The expected side depends on the name alone:
            // the Arabic one ends left even in the English window.
            EXPECT_EQ(ellipsisSide(lineOf(drawn.runs(), name.section(u' ', 0, 0))), name == latin ? Qt::AlignRight : Qt::AlignLeft);
        }
}

}  // namespace
