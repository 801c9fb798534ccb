/*
 * Runs the search commands against in-memory sources and a real router. One test checks which
 * commands a device mode gets and how their texts change with the locale. Another passes queries
 * through SearchVerifiers into three fakes, which record what they were asked and return a
 * settable answer. The last calls a command's go and reads the route and extra data that reach the
 * page builders. Test and verifiers share the fakes by pointer, so an answer changed between two
 * calls applies to the next one.
 */
#include "features/global_search/domain/search_command.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/routing/app_router.h"
#include "features/global_search/domain/search_verifiers.h"
#include "support/await.h"

using test_support::await;

namespace {

class FakeOrders final : public OrderSearchSource {
public:
    std::vector<OrderSearchRequest> asked;
    // With false in the first field the verifier reports a match and passes the std::any on as its
    // data; a page with true there is reported as not found.
    Result<OrderSearchPage> answer = OrderSearchPage{false, std::any(QStringLiteral("page"))};
    QCoro::Task<Result<OrderSearchPage>> firstPage(OrderSearchRequest request) override {
        asked.push_back(request);
        Result<OrderSearchPage> a = answer;
        co_return a;
    }
};
class FakeCustomers final : public CustomerSearchSource {
public:
    std::vector<QString> keys;
    Result<std::size_t> answer = std::size_t(1);
    QCoro::Task<Result<std::size_t>> searchRemote(QString key) override {
        keys.push_back(key);
        Result<std::size_t> a = answer;
        co_return a;
    }
};
class FakeInventory final : public InventorySearchSource {
public:
    std::vector<QString> queries;
    // A count of zero is reported as not found, so the test raises it to 1 when it wants a match.
    Result<std::size_t> answer = std::size_t(0);
    QCoro::Task<Result<std::size_t>> itemCount(QString query) override {
        queries.push_back(query);
        Result<std::size_t> a = answer;
        co_return a;
    }
};

TEST(SearchCommandsTest, EachModeIsOfferedItsCommandInBothLanguages) {
    const struct {
        std::optional<DeviceMode> mode;
        const char* id;
    } cases[] = {{DeviceMode::store, "orders"},
                 {DeviceMode::personal, "tasks"},
                 {DeviceMode::locationPersonal, "tasks"},
                 {DeviceMode::unClaimed, nullptr},
                 {std::nullopt, nullptr}};
    for (const auto& c : cases) {
        const auto commands = SearchCommandRegistry::forSession(true, c.mode, nullptr);
        // A null id stands for a mode that gets no commands. The continue also keeps the null
        // pointer out of the comparison with a QString below.
        if (!c.id) {
            EXPECT_TRUE(commands.empty());
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].id, c.id);
    }
    const auto en = SearchCommandRegistry::forSession(true, DeviceMode::store, nullptr);
    EXPECT_EQ(en[0].section, "ORDERS");
    EXPECT_EQ(en[0].actionLabel, "Go to order");
    EXPECT_EQ(SearchCommandRegistry::forSession(true, DeviceMode::personal, nullptr)[0].actionLabel, "Go to task");

    // Unlike forSession, forLocale takes no mode and returns all five commands. Their order
    // matters beyond this loop, because the navigation test picks commands by index.
    const auto ar = SearchCommandRegistry::forLocale(false, nullptr);
    ASSERT_EQ(ar.size(), 5u);
    const QStringList sections{"ORDERS", "CUSTOMERS", "INVENTORY", "TASKS", "ATTENDANCE"};
    for (std::size_t i = 0; i < ar.size(); ++i) {
        // The section is a fixed key that stays English in the Arabic set; sectionLabel is the
        // text that gets translated.
        EXPECT_EQ(ar[i].section, sections[int(i)]);
        // One character from the Arabic block is enough to pass, so a text may mix in Latin words
        // or digits.
        for (const QString& text : {ar[i].sectionLabel, ar[i].actionLabel, ar[i].description, ar[i].hint})
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << text.toStdString();
    }
    EXPECT_EQ(ar[0].actionLabel, QStringLiteral("الذهاب إلى الطلب"));
}

TEST(SearchCommandsTest, VerifiersSendTheQueryAsDataOnly) {
    auto orders = std::make_shared<FakeOrders>();
    auto customers = std::make_shared<FakeCustomers>();
    auto inventory = std::make_shared<FakeInventory>();
    // The sources are given as functions that return a shared pointer. Each lambda holds its own
    // copy, so the fakes live as long as the verifiers can ask for them.
    SearchVerifiers verifiers(SearchSources{[orders] { return orders; }, [customers] { return customers; },
                                            [inventory] { return inventory; }});

    // The space, ampersand and equals sign must reach the source unchanged, since the order search
    // takes the text as a field of a request and not as part of a URL.
    const SearchVerification found = await(verifiers.orders(QStringLiteral("ORD 1&x=2")));
    ASSERT_TRUE(std::holds_alternative<SearchVerificationFound>(found));
    EXPECT_EQ(std::any_cast<QString>(std::get<SearchVerificationFound>(found).data), "page");
    ASSERT_EQ(orders->asked.size(), 1u);
    EXPECT_EQ(orders->asked[0].type, "all");
    EXPECT_EQ(orders->asked[0].search, "ORD 1&x=2");
    EXPECT_EQ(orders->asked[0].pageSize, 15);
    orders->answer = OrderSearchPage{true, {}};
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(await(verifiers.orders(QStringLiteral("x")))));
    // An order failure is carried through to the result with its Arabic text. The customer check
    // further down drops it and leaves the error's failure empty.
    orders->answer = std::unexpected(Failure::of(QStringLiteral("Closed"), QStringLiteral("مغلق")));
    const SearchVerification failed = await(verifiers.orders(QStringLiteral("x")));
    ASSERT_TRUE(std::holds_alternative<SearchVerificationError>(failed));
    EXPECT_EQ(std::get<SearchVerificationError>(failed).failure->ar, QStringLiteral("مغلق"));

    // Customers: digits only, prefixes dropped; letters alone send nothing.
    EXPECT_TRUE(std::holds_alternative<SearchVerificationFound>(await(verifiers.customers(QStringLiteral("+966 050 1234")))));
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(await(verifiers.customers(QStringLiteral("abc")))));
    // The input consists of nothing but the country prefix, so no digits are left to search for
    // and the source isn't asked.
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(await(verifiers.customers(QStringLiteral("00966")))));
    ASSERT_EQ(customers->keys.size(), 1u);
    // The digits of "+966 050 1234" are 9660501234; without 966 and the leading 0 they become
    // 501234. The single key also proves that "abc" and "00966" were never sent.
    EXPECT_EQ(customers->keys[0], "501234");
    customers->answer = std::unexpected(Failure::of(QStringLiteral("Offline"), QStringLiteral("غير متصل")));
    const SearchVerification offline = await(verifiers.customers(QStringLiteral("0501234567")));
    ASSERT_TRUE(std::holds_alternative<SearchVerificationError>(offline));
    EXPECT_FALSE(std::get<SearchVerificationError>(offline).failure);

    // Inventory: one percent-encoded value; "a b&c=d#e" adds no parameter of its own.
    EXPECT_EQ(SearchVerifiers::inventoryQuery(QStringLiteral("a b&c=d")), "?search_query=a+b%26c%3Dd&per_page=1");
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(await(verifiers.inventory(QStringLiteral("a b&c=d#e")))));
    ASSERT_EQ(inventory->queries.size(), 1u);
    // QUrlQuery expects the query without its question mark, hence mid(1).
    const QUrlQuery sent(inventory->queries[0].mid(1));
    // The two items are search_query and per_page. An unescaped ampersand in the input would split
    // off "c=d" as a third.
    EXPECT_EQ(sent.queryItems().size(), 2);
    // QUrlQuery leaves a plus sign as it is even when fully decoded, so the encoded space has to
    // be turned back by hand.
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded).replace('+', ' '), "a b&c=d#e");
    inventory->answer = std::size_t(1);
    EXPECT_TRUE(std::holds_alternative<SearchVerificationFound>(await(verifiers.inventory(QStringLiteral("sku")))));

    // Sources that are not registered: an error without failure.
    SearchVerifiers none(SearchSources{});
    using Verify = QCoro::Task<SearchVerification> (SearchVerifiers::*)(QString) const;
    // The three checks share one signature, so a member pointer can run the same assertions on
    // each of them.
    for (Verify verify : {Verify(&SearchVerifiers::orders), Verify(&SearchVerifiers::customers), Verify(&SearchVerifiers::inventory)}) {
        const SearchVerification v = await((none.*verify)(QStringLiteral("5")));
        ASSERT_TRUE(std::holds_alternative<SearchVerificationError>(v));
        EXPECT_FALSE(std::get<SearchVerificationError>(v).failure);
    }
}

TEST(SearchCommandsTest, GoingReplacesTheLocationWithAPrefillOrPlainly) {
    AppRouter router;
    std::vector<RouteMatch> built;
    for (AppRoute r : AppRouteNavigation::all())
        router.setPageBuilder(r, [&built](const RouteMatch& m) {
            // Each built page leaves its match here, so built.back() describes the screen opened
            // last.
            built.push_back(m);
            return new QLabel;
        });
    // Starting from the landing screen gives the next go a parent, which the depth check below
    // relies on.
    router.go(AppRoute::landing);
    const auto commands = SearchCommandRegistry::forLocale(true, nullptr);
    // The query and payload travel together as a GlobalSearchPrefill in the route's extra data.
    commands[0].go(&router, QStringLiteral("12"), std::any(5));
    ASSERT_EQ(router.currentRoute(), AppRoute::orders);
    EXPECT_EQ(router.depth(), 2);  // the landing screen stays the parent, nothing is pushed
    const auto prefill = built.back().extraAs<GlobalSearchPrefill>();
    ASSERT_TRUE(prefill);
    EXPECT_EQ(prefill->query, "12");
    EXPECT_EQ(std::any_cast<int>(prefill->payload), 5);
    // With an empty query and no payload the tasks screen opens without a prefill.
    commands[3].go(&router, QString(), {});
    EXPECT_EQ(router.currentRoute(), AppRoute::tasksLanding);
    EXPECT_FALSE(built.back().extra.has_value());
    // Attendance opens plainly even though a query was typed; "Sara" isn't passed on.
    commands[4].go(&router, QStringLiteral("Sara"), {});
    EXPECT_EQ(router.currentRoute(), AppRoute::attendance);
    EXPECT_FALSE(built.back().extra.has_value());
}

}  // namespace
