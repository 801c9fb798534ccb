/*
 * Drives the search palette as a user would, by typing and pressing Enter, with real use cases and
 * repositories beneath it and a scripted tenant on loopback as the server. The fixture's
 * constructor builds the search sources, start() puts up the window and opens the palette, and
 * small helpers pick a command and send a query. The tests then look at three things: the requests
 * the tenant received, the messages shown and the route the palette left behind. Much of the
 * palette's work runs on posted events, so each action is followed by a drain or a wait.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/components/database/daos/orders_dao.h"
#include "core/env/env.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "core/state/root_holders.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "features/global_search/domain/search_command.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/command_input_view.h"
#include "features/global_search/view/widgets/command_list_view.h"
#include "features/global_search/view/widgets/global_search_modal.h"
#include "features/inventory/application/fetch_inventory_use_case.h"
#include "features/inventory/inventory_world.h"
#include "features/inventory/data/datasources/inventory_remote_data_source.h"
#include "features/inventory/data/repositories/inventory_repository_impl.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"
#include "features/point_of_sale/data/datasources/pos_order_local_data_source.h"
#include "features/point_of_sale/data/repositories/pos_order_repository_impl.h"
#include "injection_container/search_sources.h"
#include "features/global_search/palette_probe.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/sync_tenant.h"
#include "support/temp_database.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Wraps an object in a shared pointer whose deleter does nothing, for constructors that want
// shared ownership of something the fixture holds by value. The object has to outlive every copy
// of the pointer.
template <class T>
std::shared_ptr<T> borrowed(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The palette on a store's landing, its inventory and customers checks over the real use cases,
// repositories and REST client, against the loopback tenant (its sync tunnel and REST host).
class PaletteOverTenantTest : public ::testing::Test {
protected:
    PaletteOverTenantTest() {
        auto inventory = std::make_shared<FetchInventorySearchSource>(std::make_shared<FetchInventoryUseCase>(
            std::make_shared<InventoryRepositoryImpl>(std::make_shared<InventoryRemoteDataSource>(tenant.client()))));
        auto database = borrowed(temp.db());
        auto orders = borrowed(temp.db().ordersDao());
        auto outbox = std::make_shared<PosOrderRepository>(orders, borrowed(temp.db().syncDao()), nullptr, clock);
        auto local = std::make_shared<PosOrderLocalDataSource>(orders, database, clock);
        auto remote = std::make_shared<SyncRemoteDataSource>(tenant.client());
        // The order repository also serves the customer search, which is why the local store, the
        // outbox and the customer repository are all needed here.
        auto repository = std::make_shared<PosOrderRepositoryImpl>(
            local, outbox, std::make_shared<CustomerRepository>(database, remote), [] { return QDateTime::currentDateTimeUtc(); });
        auto customers = std::make_shared<PosCustomerSearchSource>(std::make_shared<PosCustomerUseCase>(repository));
        // The sources are passed as functions that return them; the captured pointers keep both
        // sources alive. The first entry stays empty, as the tests use only customers and
        // inventory.
        verifiers = std::make_shared<SearchVerifiers>(
            SearchSources{{}, [customers] { return customers; }, [inventory] { return inventory; }});
        // These are the two rows start() fetches through the root holders, so the full registry is
        // not needed.
        locator.registerLazySingleton<GlobalSearchBloc>([this] { return std::make_shared<GlobalSearchBloc>(clock); });
        locator.registerLazySingleton<SearchVerifiers>([this] { return verifiers; });
    }
    // A palette left open by a failed test is deleted in the destructor body, which runs before
    // the members are destroyed, while the window and the state holders still exist.
    ~PaletteOverTenantTest() override {
        if (QDialog* d = GlobalSearchModal::current()) delete d;
    }

    // Opens the palette over the landing and gives it every command of the English list.
    void start() {
        themed = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        router = new AppRouter(host);
        // Without animation no page transition is left running while the tests look at the route.
        router->setAnimated(false);
        // Every route gets a plain label as its page, so the palette can go anywhere without the
        // real screens.
        for (AppRoute r : AppRouteNavigation::all())
            router->setPageBuilder(r, [](const RouteMatch& m) { return new QLabel(AppRouteNavigation::describe(m.route)); });
        column->addWidget(router);
        holders = std::make_unique<RootHolders>(locator);
        Scope::provide<RootHolders>(host, holders.get());
        auto* hooks = new ChromeHooks(host);
        const AppSessionSnapshotPtr snapshot = FakeRealtimeSession::snapshotOf(DeviceMode::store);
        // The snapshot is captured by value, so the hook keeps it alive and gives the same store
        // session each time.
        hooks->snapshot = [snapshot] { return snapshot; };
        hooks->provideOn(host);
        themed->scope().setChild(host);
        themed->window().resize(1400, 820);
        themed->window().show();
        router->go(AppRoute::landing);
        QApplication::setActiveWindow(&themed->window());
        // Started without being awaited, because the test has to go on working while the palette
        // is open.
        detached(GlobalSearchModal::show(router->currentPage(), {holders->get<GlobalSearchBloc>(), holders->get<SearchVerifiers>()}));
        ASSERT_TRUE(waitUntil([] { return GlobalSearchModal::isOpen(); }));
        GlobalSearchBloc& bloc = *holders->get<GlobalSearchBloc>();
        bloc.add(GlobalSearchReset{SearchCommandRegistry::forLocale(true, verifiers)});
        // The bloc handles the reset on a later turn, so the test waits until the list holds more
        // than two commands before typing.
        ASSERT_TRUE(waitUntil([&] { return bloc.state().list() && bloc.state().list()->commands.size() > 2; }));
        ASSERT_TRUE(waitUntil([this] { return view() && view()->listView(); }));
    }
    GlobalSearchView* view() { return palette_probe::view(); }
    // Gives the text field of the view now showing: the command list if there is one, otherwise
    // the input of the chosen command. One of the two has to exist.
    QLineEdit* field() {
        if (auto* list = view()->listView()) return list->field();
        return view()->inputView()->field();
    }
    void type(const QString& text) {
        // Keys go straight to the field, so typing does not depend on which widget has focus.
        QTest::keyClicks(field(), text);
        ASSERT_TRUE(test_support::drainPostedEvents());  // the palette filters on posted events
    }
    void enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns; the drain after it then runs what the key
        // press posted.
        QApplication::sendEvent(field(), &press);
        ASSERT_TRUE(test_support::drainPostedEvents());
    }
    // Filters the list to the command and opens its input.
    void choose(const QString& label) {
        // The label has to narrow the list so that Enter takes the intended command.
        type(label);
        enter();
        ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
    }
    QStringList toasts() { return palette_probe::toasts(); }
    // Returns copies of the requests with exactly this path, in the order the server recorded
    // them. The query is kept apart from the path, so it does not affect the match.
    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) {
        std::vector<LoopbackHttpServer::Request> found;
        for (const auto& r : tenant.server().requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    ReduceMotionGuard motion{true};
    ManualClock clock;
    ScriptedSyncTenant tenant;
    // Declared before the verifiers and the locator, and so destroyed after them: the repositories
    // they hold borrow this database without owning it.
    test_support::TempDatabase temp;
    std::shared_ptr<SearchVerifiers> verifiers;
    ServiceLocator locator;
    std::unique_ptr<RootHolders> holders;
    std::unique_ptr<ThemedWindow> themed;
    // Owned by the window's widget tree; this is only a pointer to it.
    AppRouter* router = nullptr;
};

TEST_F(PaletteOverTenantTest, AnInventoryQueryTravelsAsOneEncodedValue) {
    const QString stock = u'/' + ApiRoutes::list_stock();
    LoopbackHttpServer::Response none;
    none.body = inventory_test::page({});
    LoopbackHttpServer::Response one;
    one.body = inventory_test::page(inventory_test::rows(1, 1));
    // Answers are queued in order: the first stock request gets an empty page, the second a page
    // with one item.
    tenant.server().onNext(QStringLiteral("GET"), stock, none);
    tenant.server().onNext(QStringLiteral("GET"), stock, one);
    start();
    choose(QStringLiteral("Go to inventory"));
    // The text holds characters with a meaning in a query string. Sent raw, "&c=d" would become a
    // parameter of its own.
    type(QStringLiteral("a b&c=d"));
    enter();
    ASSERT_TRUE(waitUntil([this] { return !toasts().isEmpty(); })) << tenant.server().requestCount();
    EXPECT_EQ(toasts().last(), "No results for \"a b&c=d\"");
    auto asked = requestsTo(stock);
    ASSERT_EQ(asked.size(), 1u);
    // The space becomes "+", "&" becomes "%26" and "=" becomes "%3D", so the whole text stays one
    // value. One row per page is enough to know whether there is a match.
    EXPECT_EQ(asked[0].query, "search_query=a+b%26c%3Dd&per_page=1");
    // A query without results leaves the palette open, so the user can try again.
    ASSERT_TRUE(GlobalSearchModal::isOpen());

    // A query the tenant finds an item for: the palette goes to the inventory, then closes.
    field()->clear();
    type(QStringLiteral("#7 x"));
    enter();
    ASSERT_TRUE(waitUntil([] { return !GlobalSearchModal::isOpen(); })) << toasts().join(u'|').toStdString();
    EXPECT_EQ(router->currentRoute(), AppRoute::inventory);
    asked = requestsTo(stock);
    ASSERT_EQ(asked.size(), 2u);
    // A raw "#" would start the fragment and cut the query short, so it must arrive as "%23".
    EXPECT_EQ(asked[1].query, "search_query=%237+x&per_page=1");
}

TEST_F(PaletteOverTenantTest, ACustomersPhoneIsSentAsItsDigitKeyThenThePaletteGoes) {
    tenant.setCustomerSearchAnswer(QJsonObject{
        {"data", QJsonArray{QJsonObject{{"id", 41}, {"full_name", "Sara Ali"}, {"phone_number", "0501234"}}}}});
    start();
    choose(QStringLiteral("Go to customer"));
    // The digits are 9660501234. Without the country code 966 and the zero after it, 501234 is
    // left, which is also what the stored number 0501234 gives without its leading zero.
    type(QStringLiteral("+966 050 1234"));
    enter();
    ASSERT_TRUE(waitUntil([] { return !GlobalSearchModal::isOpen(); })) << toasts().join(u'|').toStdString();
    EXPECT_EQ(router->currentRoute(), AppRoute::customersPage);
    std::vector<QString> searches;
    // Keeps only the customer searches out of the read queries the tenant recorded.
    for (const QString& q : tenant.readQueries())
        if (q.startsWith(QStringLiteral("/customers"))) searches.push_back(q);
    ASSERT_EQ(searches.size(), 1u);
    // Parses the part after the question mark, so the check does not depend on the order of the
    // parameters.
    const QUrlQuery sent(searches[0].mid(searches[0].indexOf(u'?') + 1));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("search")), "501234");

    // Letters alone ask the tenant nothing.
    detached(GlobalSearchModal::show(router->currentPage(), {holders->get<GlobalSearchBloc>(), holders->get<SearchVerifiers>()}));
    ASSERT_TRUE(waitUntil([] { return GlobalSearchModal::isOpen(); }));
    GlobalSearchBloc& bloc = *holders->get<GlobalSearchBloc>();
    // The reopened palette uses the same state holder as before, so it is given a fresh command
    // list again.
    bloc.add(GlobalSearchReset{SearchCommandRegistry::forLocale(true, verifiers)});
    ASSERT_TRUE(waitUntil([this] { return view() && view()->listView(); }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    choose(QStringLiteral("Go to customer"));
    type(QStringLiteral("Sara"));
    enter();
    ASSERT_TRUE(waitUntil([this] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), "No results for \"Sara\"");
    // Counts every read query, not just customer searches: the one from the phone search is still
    // the only one.
    EXPECT_EQ(tenant.readQueries().size(), 1u);
}

}  // namespace
