/*
 * Opens the landing screen inside a real router and themed window and checks its modules,
 * greeting, hub buttons, compact and wide layouts, loading placeholders and pictures. The session
 * comes either from a fixed snapshot, built by device(), or from SyncingSession, a live session
 * whose permissions answer is held back until a test lets it go. LandingScreenTest::open() builds
 * a new window for each scene and sends the router to the landing route; find() and click() then
 * work on the router's current page. Hooks and services do no real work but write a word to
 * events, so tests can check which ran and in what order.
 */
#include "features/landing/view/pages/store_mode_landing_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/permissions/vanto_permission.h"
#include "core/permissions/vanto_solution.h"
#include "core/routing/app_router.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/context_extension.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/sign_in_world.h"
#include "support/themed_window.h"
#include "support/window_waits.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"

#include <condition_variable>
#include <mutex>

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Edits a copy, so the snapshot that FakeRealtimeSession returns stays as it was. The active
// tenant is dereferenced without a check, so the mode must be one whose snapshot has a tenant. A
// null English name makes the Arabic name null too, which gives a tenant with no name in either
// language.
AppSessionSnapshotPtr device(DeviceMode mode, std::vector<VantoSolution> solutions, QStringList permissions,
                             FunctionTypeFeatures features, QString nameEn = QStringLiteral("Acme Stores")) {
    auto base = FakeRealtimeSession::snapshotOf(mode);
    auto snapshot = std::make_shared<AppSessionSnapshot>(*base);
    TenantEntity& tenant = *snapshot->activeTenant;
    tenant.companyNameEn = nameEn;
    tenant.companyNameAr = nameEn.isNull() ? QString() : QStringLiteral("متاجر أكمي");
    for (VantoSolution s : solutions) tenant.solutions.append(TenantSolution{vanto_solution::id(s), {}});
    tenant.permissions = permissions;
    FunctionTypeOption type;
    type.features = features;
    tenant.functionType = type;
    return snapshot;
}

AppSessionSnapshotPtr store() {
    FunctionTypeFeatures f;
    f.allowFulfillingOrder = true;
    return device(DeviceMode::store, {VantoSolution::orders, VantoSolution::pos}, {}, f);
}
// Tasks needs more than the solution here: the snapshot also carries the permission to view tasks,
// and SyncingSession gives the same pair in its answer.
AppSessionSnapshotPtr personal() {
    FunctionTypeFeatures f;
    f.allowOrderDelivery = true;
    return device(DeviceMode::personal, {VantoSolution::tasks}, {vanto_permission::text(VantoPermission::viewTasks)}, f);
}

// A personal device whose tenant has no solutions yet, its access profile being read again: the
// tenant server holds the answer until release().
class SyncingSession {
public:
    SyncingSession() {
        TenantEntity tenant;
        tenant.id = QStringLiteral("acme");
        tenant.domain = QStringLiteral("acme.example");
        tenant.userId = 7;
        tenant.companyNameEn = QStringLiteral("Acme Stores");
        tenant.companyNameAr = QStringLiteral("متاجر أكمي");
        tenant.secondaryColor = tenant.primaryColor = tenant.gradientStartColor = tenant.gradientEndColor = QStringLiteral("#000");
        const UserInfo user{7, QStringLiteral("Sara"), QStringLiteral("s@x.io"), {}};
        // The user and the personal mode are stored before startSession(), so the session finds a
        // signed-in personal device when it starts. The tenant is stored without solutions; they
        // arrive with the held answer.
        test_support::await(world.store.source->persistAuthenticatedUser({tenant}, user));
        test_support::await(world.store.source->persistPersonalMode(true, tenant));
        const QByteArray body = QJsonDocument(QJsonObject{
            {"permissions", QJsonArray{vanto_permission::text(VantoPermission::viewTasks)}},
            {"solutions", QJsonArray{QJsonObject{{"id", vanto_solution::id(VantoSolution::tasks)}, {"name", QJsonObject{{"en", "Tasks"}}}}}},
        }).toJson(QJsonDocument::Compact);
        LoopbackHttpServer::Response held;
        // The body is streamed later by the writer, so its length is worked out now and sent as a
        // header.
        held.headers.insert("Content-Length", QByteArray::number(body.size()));
        // The writer blocks the thread it runs on until the gate opens. It holds its own share of
        // the gate and its own copy of the body, so neither depends on this object's lifetime. The
        // predicate covers a release() that comes before the wait as well as a wake-up without
        // cause.
        held.stream = [gate = gate_, body](const LoopbackHttpServer::Writer& write) {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return gate->open; });
            write(body);
        };
        world.server.on(QStringLiteral("GET"), QStringLiteral("/api/user-permissions-v2"), held);
        world.startSession();
    }
    // The held answer goes and the refresh ends before the session's parts do.
    ~SyncingSession() {
        // A test may have released the answer already; the flag then stays true and the second
        // call changes nothing. Without this call a test that stops early would leave the writer
        // blocked and the refresh unfinished.
        release();
        waitUntil([&] { return !world.session->permissionsSyncing(); });
        world.settle();
    }

    AppSessionBloc& session() { return *world.session; }
    // Returns true once the refresh has begun. Tests check this before opening the screen, since
    // the placeholders depend on a read that is under way.
    bool syncing() { return waitUntil([&] { return world.session->permissionsSyncing(); }); }
    void release() {
        {
            // The flag changes under the same mutex the writer waits with. Otherwise the change
            // could fall between the writer's look at the flag and its going to sleep, and the
            // notification would be missed.
            std::lock_guard lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->opened.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    test_support::SignInWorld world;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Fixture that holds one window at a time, with the clock, the router and the log of hook calls
// around it. Pointers got from open() or find() belong to the current window and must be fetched
// again after the next open().
class LandingScreenTest : public ::testing::Test {
protected:
    // With a session given, the snapshot argument is not used: the hooks read the live session
    // instead, and the host is wrapped in its scope. The result is null if the router's page is
    // not the landing screen, so a test that uses it should check it first. The width picks the
    // layout, with 919 still compact and 920 wide.
    StoreModeLandingScreen* open(AppSessionSnapshotPtr snapshot, int width = 1400, const GalleryCase& c = {false, "en"},
                                 int hour = 9, AppSessionBloc* session = nullptr) {
        themed.reset();  // the old window puts the application's look back when it ends
        themed = std::make_unique<ThemedWindow>(c);
        // The time is built as local time and then converted, so the local hour is the one asked
        // for in whatever time zone the test runs; the default gives 09:30.
        clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(hour, 30), Qt::LocalTime).toUTC());
        auto* host = new QWidget;
        host->setObjectName(QStringLiteral("landingTestHost"));
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        router = new AppRouter(host);
        router->setAnimated(false);
        // The landing route gets the real screen, and the others get a label with the route's
        // description. Navigation can so be followed to its end without building the other screens
        // and what they need.
        for (AppRoute r : AppRouteNavigation::all())
            router->setPageBuilder(r, [this](const RouteMatch& m) -> QWidget* {
                if (m.route == AppRoute::landing) {
                    LandingScreenServices services;
                    services.clock = &clock;
                    services.resetTasks = [this] { events << QStringLiteral("reset tasks"); };
                    services.refreshPermissions = [this] { events << QStringLiteral("refresh"); };
                    return new StoreModeLandingScreen(std::move(services));
                }
                return new QLabel(AppRouteNavigation::describe(m.route));
            });
        column->addWidget(router);
        auto* hooks = new ChromeHooks(host);
        if (session)
            hooks->snapshot = [held = QPointer<AppSessionBloc>(session)] {
                return held ? held->currentSnapshot() : AppSessionSnapshotPtr();
            };
        else hooks->snapshot = [snapshot] { return snapshot; };
        hooks->updateVersion = [this] { events << QStringLiteral("version"); };
        hooks->openAdminPanel = [this](QWidget*) { events << QStringLiteral("admin"); };
        hooks->showChatModal = [this](QWidget*) { events << QStringLiteral("chat"); };
        // The hooks, the scope and the window size are in place before go() below, because that is
        // the call that makes the router build the landing page.
        hooks->provideOn(host);
        if (session) themed->scope().setChild(new AppSessionScope(session, host));
        else themed->scope().setChild(host);
        themed->window().resize(width, 900);
        themed->window().show();
        router->go(AppRoute::landing);
        auto* screen = qobject_cast<StoreModeLandingScreen*>(router->currentPage());
        EXPECT_TRUE(test_support::waitUntilExposed(themed->window()));
        EXPECT_TRUE(settle());
        return screen;
    }
    // The screen moves by posted events (layouts, queued signals) and the manual clock, with
    // motion reduced: once the posts are drained it shows what it was given.
    static bool settle() { return test_support::drainPostedEvents(); }
    template <class T = QWidget>
    T* find(const char* name) {
        // Looks below the current page, so widgets of the window outside the router's page are not
        // found. Null stands for both a missing page and a missing child, which lets tests use it
        // to show that something is absent.
        return router->currentPage() ? router->currentPage()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QWidget* w) {
        // A null widget fails the test but returns from click() alone; the calling test runs on to
        // its next line.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        ASSERT_TRUE(settle());
    }

    ReduceMotionGuard motion{true};
    // Declared ahead of the window because the screen keeps a pointer to it: members end in
    // reverse order, so the window goes first.
    ManualClock clock;
    std::optional<SyncingSession> sync;  // outlives the window
    std::unique_ptr<ThemedWindow> themed;
    AppRouter* router = nullptr;
    QStringList events;
};

TEST_F(LandingScreenTest, EachModeOffersItsModules) {
    StoreModeLandingScreen* screen = open(store());
    ASSERT_NE(screen, nullptr);
    auto visible = screen->visibleModules();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0].title, "Orders");
    EXPECT_EQ(visible[1].title, "Point of Sale");
    QWidget* pos = find("landingModule_pos");
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->testAttribute(Qt::WA_TransparentForMouseEvents));  // deaf to hover and taps
    click(find("landingModule_orders"));
    EXPECT_EQ(router->currentRoute(), AppRoute::orders);
    // The landing page stays beneath the orders page, which makes two.
    EXPECT_EQ(router->depth(), 2);

    open(personal());
    click(find("landingModule_tasks"));
    // The log is not cleared between the two openings, so this also shows that opening the screen
    // and tapping Orders called no hook.
    EXPECT_EQ(events, QStringList{"reset tasks"});
    EXPECT_EQ(router->currentRoute(), AppRoute::tasksLanding);
    EXPECT_EQ(router->location(), "/landing/tasks-landing");

    // An unclaimed device and a missing snapshot both end in the same empty notice.
    open(FakeRealtimeSession::snapshotOf(DeviceMode::unClaimed));
    EXPECT_NE(find("landingNoModules"), nullptr);
    EXPECT_EQ(find<QLabel>("landingNoModulesTitle")->text(), "No modules available");
    open(nullptr);
    EXPECT_NE(find("landingNoModules"), nullptr);
}

TEST_F(LandingScreenTest, GreetingTenantNameAndIdentity) {
    // The hours sit at the edges: 11 is still morning, 12 to 16 is afternoon and 17 is evening.
    // Arabic uses one greeting for the last two, so its text changes once, at 12.
    const struct {
        int hour;
        const char* en;
        const char* ar;
    } hours[] = {{11, "Good Morning", "صباح الخير"}, {12, "Good Afternoon", "مساء الخير"},
                 {16, "Good Afternoon", "مساء الخير"}, {17, "Good Evening", "مساء الخير"}};
    for (const auto& h : hours) {
        EXPECT_EQ(landing_texts::greeting(h.hour, false), h.en);
        EXPECT_EQ(landing_texts::greeting(h.hour, true), QString::fromUtf8(h.ar));
    }
    open(store(), 1400, {false, "en"}, 17);
    EXPECT_EQ(find<QLabel>("landingGreeting")->text(), QStringLiteral("Good Evening👋"));
    // The fallback name stands in for a missing snapshot, a null name and an empty name alike.
    EXPECT_EQ(landing_texts::tenantName(nullptr, false), "VANTO Dudedev");
    FunctionTypeFeatures f;
    EXPECT_EQ(landing_texts::tenantName(device(DeviceMode::store, {}, {}, f, QString()).get(), false), "VANTO Dudedev");
    const AppSessionSnapshotPtr emptyName = device(DeviceMode::store, {}, {}, f, QStringLiteral(""));
    EXPECT_EQ(landing_texts::tenantName(emptyName.get(), false), "VANTO Dudedev");
    EXPECT_EQ(landing_texts::tenantName(store().get(), true), QStringLiteral("متاجر أكمي"));
    const landing_texts::Identity none = landing_texts::identity(nullptr, false);
    EXPECT_EQ(none.title, "VANTO Dudedev");
    EXPECT_TRUE(none.subtitle.isEmpty());
    // With no snapshot the identity is that of a location, not of a person.
    EXPECT_TRUE(none.isLocation);
}

TEST_F(LandingScreenTest, TheHubLeadsToEveryScreenUnderTheLandingRouteAndTheAdminPanel) {
    const std::vector<AppRoute> hub = StoreModeLandingScreen::hubRoutes();
    EXPECT_NE(std::find(hub.begin(), hub.end(), AppRoute::posLanding), hub.end());
    EXPECT_NE(std::find(hub.begin(), hub.end(), AppRoute::designSystem), hub.end());
    EXPECT_NE(std::find(hub.begin(), hub.end(), AppRoute::layoutShowcase), hub.end());
    for (AppRoute route : hub) {
        // The click before has left the landing page, so the screen is opened afresh for each
        // route.
        open(store());
        // The button's name ends in the route's segment. The temporary byte array lives until the
        // whole statement is over, so the pointer passed to find() stays valid during the search.
        click(find((QStringLiteral("landingHub_") + QString::fromLatin1(AppRouteNavigation::meta(route).segment))
                       .toLatin1()
                       .constData()));
        EXPECT_EQ(router->currentRoute(), route) << AppRouteNavigation::describe(route).toStdString();
    }
    open(store());
    // The hub clicks above may have logged calls of their own, and the next check compares the
    // whole list.
    events.clear();
    click(find("landingHubAdmin"));
    // The order counts: the version report is asked for before the panel is opened.
    EXPECT_EQ(events, (QStringList{"version", "admin"}));
    open(personal());
    EXPECT_EQ(find("landingHubAdmin"), nullptr);  // a personal device without the location right
}

TEST_F(LandingScreenTest, TheCompactLayoutHasTheDrawerFromTheAvatar) {
    StoreModeLandingScreen* screen = open(store(), 919);
    EXPECT_FALSE(screen->isWideLayout());
    ASSERT_TRUE(screen->frame()->hasEndDrawer());
    click(find("compactProfileAvatar"));
    // Brings the drawer's transition to its end, so the next line does not depend on how far it
    // has moved.
    screen->frame()->finishTransition();
    EXPECT_TRUE(screen->frame()->isDrawerOpen());
    // The earlier screen ended with its window, so the pointer is replaced. One pixel more than
    // before is enough for the wide layout, which has no drawer.
    screen = open(store(), 920);
    EXPECT_TRUE(screen->isWideLayout());
    EXPECT_FALSE(screen->frame()->hasEndDrawer());
    // If there is no footer, or it has no child widget, click() gets null and the test fails
    // there.
    click(find("landingFooter") ? find("landingFooter")->findChildren<QWidget*>().value(0) : nullptr);
}

TEST_F(LandingScreenTest, WhileTheAccessProfileIsReadTheModulesAreThreePlaceholdersThenTheModules) {
    // The local name hides the member from its own initializer on, hence the explicit this. The
    // session is kept in the member so that it outlives the window, which reads from it.
    SyncingSession& sync = this->sync.emplace();
    ASSERT_TRUE(sync.syncing());
    // Both layouts show three cards of different sizes: 280 by 200 in the wide one and 96 by 74 in
    // the compact one.
    for (const auto& [width, size] : {std::pair{1400, QSize(280, 200)}, std::pair{919, QSize(96, 74)}}) {
        open(nullptr, width, {false, "en"}, 9, &sync.session());
        ASSERT_NE(find("landingSkeleton"), nullptr) << width;
        const QList<QWidget*> cards = find("landingSkeleton")->findChildren<QWidget*>(QStringLiteral("landingSkeletonCard"));
        ASSERT_EQ(cards.size(), 3) << width;
        for (QWidget* card : cards) EXPECT_EQ(card->size(), size) << width;
        EXPECT_EQ(find("landingNoModules"), nullptr);
    }
    // The window from the last round, 919 wide, is still open. It is not opened again, so the tile
    // can appear only if the screen follows the session by itself.
    sync.release();
    ASSERT_TRUE(waitUntil([&] { return !sync.session().permissionsSyncing(); }));
    // A second wait, since the session may be done before the screen has rebuilt its modules.
    ASSERT_TRUE(waitUntil([&] { return find("landingTile_tasks") != nullptr; }));  // the compact tile
    EXPECT_EQ(find("landingSkeleton"), nullptr);
}

TEST_F(LandingScreenTest, SkeletonGallery) {
    SyncingSession& sync = this->sync.emplace();
    ASSERT_TRUE(sync.syncing());
    for (int width : {1400, 919})
        for (const GalleryCase& c : allGalleryCases()) {
            open(nullptr, width, c, 9, &sync.session());
            ASSERT_NE(find("landingSkeleton"), nullptr);
            ASSERT_TRUE(settle());
            const QString stem = QStringLiteral("landing_skeleton_%1").arg(width);
            // Saved ahead of the check, so a scene with problems leaves its picture behind too.
            themed->window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem));
            const QStringList problems = test_support::galleryProblems(
                themed->window(), c.picture({"Acme Stores", "VANTO Dudedev", "👋", "AR", "EN", "acme", "Sara"}));
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light")
                                            << "\n" << problems.join('\n').toStdString();
        }
}

// The main card's soft shapes stay a shade of the card in dark: no pale blob beside the modules.
TEST_F(LandingScreenTest, TheMainCardsShapesStayDarkInTheDarkTheme) {
    open(store(), 1400, GalleryCase{true, "en"});
    ASSERT_TRUE(settle());
    QWidget* card = find("landingMainCard");
    ASSERT_NE(card, nullptr);
    const QImage picture = card->grab().toImage();
    const QColor ground = ctx::colorScheme(card).surfaceContainerLow;
    // A contrast ratio is never below 1, so the first sample replaces this zero.
    double lightest = 0;
    // The band right of the modules, clear of texts and tiles, where the shapes are densest.
    for (int y = picture.height() / 3; y < picture.height() * 3 / 4; y += 4)
        for (int x = picture.width() * 7 / 8; x < picture.width() - 8; x += 4)
            lightest = std::max(lightest, WcagContrast::ratio(picture.pixelColor(x, y), ground));
    // A ratio of 1 means the same brightness as the card. For a card picture of 800 by 400, the
    // samples run from x 700 to 788 and y 133 to 297 in steps of 4, and the lightest of them has
    // to stay under the limit.
    EXPECT_LT(lightest, 1.6) << "against " << ground.name().toStdString();
}

// Whether a painted chevron points right: the tip, on the middle row, lies further right than the
// ends of its arms on the first painted row.
bool pointsRight(const QImage& picture) {
    // The corner pixel serves as the background, so the chevron must not reach into the top left
    // corner.
    const QColor ground = picture.pixelColor(0, 0);
    auto leftmost = [&](int y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The four channel differences are added up and must exceed 120, which leaves out
            // faint edge pixels: 40 in each of red, green and blue is just not enough, while 41 in
            // each gives 123 and counts.
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) +
                    std::abs(c.alpha() - ground.alpha()) > 120)
                return x;
        }
        // Marks a row with nothing painted; the search for the first painted row below relies on
        // it being negative.
        return -1;
    };
    int top = 0;
    while (top < picture.height() && leftmost(top) < 0) ++top;
    // If the arms start at x 6 in the top row and the tip's stroke at x 10 in the middle row, 10
    // is greater than 6 and the chevron points right. Mirrored, the values are 6 and 10 and the
    // answer is false.
    return leftmost(picture.height() / 2) > leftmost(top);
}

// Runs through both widths, the gallery cases and three scenes: a store, a personal device and no
// session at all.
TEST_F(LandingScreenTest, Gallery) {
    struct Scene {
        const char* stem;
        // A function rather than a ready snapshot, so that a new one is built for each opening.
        std::function<AppSessionSnapshotPtr()> snapshot;
    };
    const std::vector<Scene> scenes = {{"modules", store}, {"personal", personal}, {"none", [] { return AppSessionSnapshotPtr(); }}};
    for (int width : {1400, 919})
        for (const GalleryCase& c : allGalleryCases())
            for (const Scene& scene : scenes) {
                open(scene.snapshot(), width, c);
                ASSERT_TRUE(settle());
                const QString stem = QStringLiteral("landing_%1_%2").arg(QString::fromLatin1(scene.stem)).arg(width);
                themed->window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem));
                const QStringList problems = test_support::galleryProblems(
                    themed->window(), c.picture({"Acme Stores", "VANTO Dudedev", "👋", "AR", "EN", "acme"}));
                EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light")
                                                << "\n" << problems.join('\n').toStdString();
                // The module's chevron points forward: right in English, left in Arabic.
                const auto chevrons = themed->window().findChildren<QWidget*>(QStringLiteral("landingModuleChevron"));
                // The loop below passes when there are no chevrons, so the scene that must have
                // them is checked first. The other combinations are free to show none.
                if (std::string(scene.stem) == "modules" && width == 1400) {
                    EXPECT_FALSE(chevrons.isEmpty()) << stem.toStdString();
                }
                for (auto* chevron : chevrons) {
                    // Two truth values are compared, so a chevron pointing right in Arabic fails
                    // just as one pointing left in English does. Going through std::string makes
                    // sure the text is compared and not an address.
                    EXPECT_EQ(pointsRight(chevron->grab().toImage()), c.language == std::string("en"))
                        << stem.toStdString() << " " << c.language;
                }
            }
}

}  // namespace
