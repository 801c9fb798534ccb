/*
 * Checks how a filter's remote options are fetched and read, in two layers. The page reader is
 * called directly on JSON bodies and turns them into options with captions and a flag for further
 * pages. The two fetchers go through the loopback server, which shows the query they send, the
 * counts added to driver captions and the failures they return. Test data comes from the two small
 * builders below, where the paths in the remote tell the reader where to look.
 */
#include "features/orders_management/data/services/orders_options_fetcher.h"

#include "core/networking/rest_test_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Only the address and the two paths vary between cases. By default the items are looked for under
// "data" and no separate place is named for the paging values.
DynamicFilterRemote remoteAt(const QString& url, QString itemsPath = "data", std::optional<QString> paginationPath = {}) {
    return DynamicFilterRemote{url, true, std::move(itemsPath), std::move(paginationPath), "id", true};
}

// A null count leaves total_count out of the record altogether, so the default stands for a driver
// whose count was not sent.
QJsonObject driver(int id, const QJsonValue& name, const QJsonValue& count = QJsonValue()) {
    QJsonObject o{{"id", id}, {"name", name}};
    if (!count.isNull()) o.insert("total_count", count);
    return o;
}

TEST(OrdersOptionsPageTest, ThePageIsFoundInEachShapeTheEndpointsUse) {
    struct Case {
        const char* name;
        QJsonValue body;
        DynamicFilterRemote remote;
        QList<int> ids;
        bool hasMore;
    };
    const QJsonArray two{QJsonObject{{"id", 1}, {"name", "A"}}, QJsonObject{{"id", 2}, {"name", "B"}}};
    // Page 1 of 3 has more, page 3 of 3 has not. Nested data is searched one level down, with the
    // paging keys beside the inner list. With "rows" as the items path, its single record wins
    // over the two under "data", and the text in "next" counts as a further page. A bare list
    // gives no options. Items and paging are read apart from each other: a "data" that is no list
    // gives no options, yet next_page_url still reports more. Among 1, an object and "x", only the
    // object is kept, even without a name.
    const Case cases[] = {
        {"pagination record", QJsonObject{{"data", two}, {"pagination", QJsonObject{{"current_page", 1}, {"last_page", 3}}}},
         remoteAt("/x"), {1, 2}, true},
        {"last page", QJsonObject{{"data", two}, {"pagination", QJsonObject{{"current_page", 3}, {"last_page", 3}}}}, remoteAt("/x"),
         {1, 2}, false},
        {"nested data", QJsonObject{{"data", QJsonObject{{"data", two}, {"next_page_url", QJsonValue()}, {"current_page", 2}, {"last_page", 2}}}},
         remoteAt("/x"), {1, 2}, false},
        {"items path first", QJsonObject{{"rows", QJsonArray{QJsonObject{{"id", 7}}}}, {"data", two}, {"next", "c2"}}, remoteAt("/x", "rows"),
         {7}, true},
        {"paging under its path", QJsonObject{{"data", two}, {"meta", QJsonObject{{"has_more", true}}}}, remoteAt("/x", "data", "meta"),
         {1, 2}, true},
        {"a list body", QJsonValue(two), remoteAt("/x"), {}, false},
        {"no list", QJsonObject{{"data", "none"}, {"next_page_url", "/p2"}}, remoteAt("/x"), {}, true},
        {"non-object elements skipped", QJsonObject{{"data", QJsonArray{1, QJsonObject{{"id", 3}}, "x"}}}, remoteAt("/x"), {3}, false},
    };
    for (const Case& c : cases) {
        const RemoteOptionsPage page = remoteOptionsPageOf(c.body, c.remote);
        QList<int> ids;
        // A value that is not a number would read as 0, which no case expects, so it shows up as a
        // mismatch.
        for (const DynamicFilterOption& option : page.options) ids.append(option.value.toInt());
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.name;
    }
}

TEST(OrdersOptionsPageTest, BilingualNamesGiveBothCaptions) {
    const RemoteOptionsPage page = remoteOptionsPageOf(
        QJsonObject{{"data", QJsonArray{driver(1, QJsonObject{{"en", "Fahad"}, {"ar", "فهد"}}), driver(2, QJsonObject{{"ar", "سالم"}}),
                                        driver(3, "Omar")}}},
        remoteAt("/x"));
    ASSERT_EQ(page.options.size(), 3);
    EXPECT_EQ(page.options[0].labelEn, QStringLiteral("Fahad"));
    EXPECT_EQ(page.options[0].labelAr, QStringLiteral("فهد"));
    // With only an Arabic name, that name serves as both captions, so the English one is not left
    // empty.
    EXPECT_EQ(page.options[1].labelEn, QStringLiteral("سالم"));
    EXPECT_EQ(page.options[1].labelAr, QStringLiteral("سالم"));
    EXPECT_EQ(page.options[2].labelEn, QStringLiteral("Omar"));
    // A plain text name fills the English caption and leaves the Arabic one unset rather than
    // copying it.
    EXPECT_FALSE(page.options[2].labelAr.has_value());
}

class OrdersOptionsFetcherTest : public RestFixture {};

TEST_F(OrdersOptionsFetcherTest, TheRequestSendsSearchThenPage) {
    server_.on("GET", "/api/options", reply(200, R"({"data":[{"id":1,"name":"A"}],"pagination":{"next_page_url":null}})"));
    const RemoteOptionsFetcher fetch = ordersOptionsFetcher(client_);
    const Result<RemoteOptionsPage> first = test_support::await(fetch(remoteAt("api/options"), 1, ""));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->options.size(), 1);
    // An empty search is left out of the query instead of being sent as a blank parameter.
    EXPECT_FALSE(server_.lastRequest().query.contains("search"));
    EXPECT_TRUE(server_.lastRequest().query.contains("page=1"));
    // The search text holds the separators of a query string. Unless they are encoded, it would
    // end early and add a second page parameter.
    test_support::await(fetch(remoteAt("api/options"), 2, "x&page=9"));
    const QString query = server_.lastRequest().query;
    EXPECT_LT(query.indexOf("search=x%26page%3D9"), query.indexOf("page=2")) << query.toStdString();
    // A missing search gives index -1, which would pass the order check above, so its presence is
    // checked as well.
    EXPECT_GE(query.indexOf("search=x%26page%3D9"), 0) << query.toStdString();
}

TEST_F(OrdersOptionsFetcherTest, DriverCountsAreAppendedAsWholeNumbers) {
    server_.on("GET", "/api/driver-counts",
               reply(200, QJsonDocument(QJsonObject{{"data", QJsonArray{driver(1, QJsonObject{{"en", "Fahad"}, {"ar", "فهد"}}, 4),
                                                                        driver(2, "Omar", "3"), driver(3, "Sami")}}})
                              .toJson()));
    // Of the three drivers, one has the number 4, one the text "3" and one no count.
    const Result<RemoteOptionsPage> page = test_support::await(driverCountsOptionsFetcher(client_)(remoteAt("api/driver-counts"), 1, ""));
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->options.size(), 3);
    EXPECT_EQ(page->options[0].labelEn, QStringLiteral("Fahad · 4"));
    EXPECT_EQ(page->options[0].labelAr, QStringLiteral("فهد · 4"));
    // A count sent as text is not appended, so the caption stays the plain name, just as for the
    // driver without a count.
    EXPECT_EQ(page->options[1].labelEn, QStringLiteral("Omar"));
    EXPECT_EQ(page->options[2].labelEn, QStringLiteral("Sami"));
    EXPECT_FALSE(page->options[2].labelAr.has_value());
}

TEST_F(OrdersOptionsFetcherTest, FailuresAndForeignAddressesGiveAFailure) {
    server_.on("GET", "/api/options", reply(500, "", "text/plain"));
    const Result<RemoteOptionsPage> failed = test_support::await(ordersOptionsFetcher(client_)(remoteAt("api/options"), 1, ""));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().icon, FailureIcons::networkCheck);

    // The failed call above has already reached the server, so the count is taken here to measure
    // the next call alone.
    const int before = server_.requestCount();
    const Result<RemoteOptionsPage> foreign =
        test_support::await(ordersOptionsFetcher(client_)(remoteAt("https://collector.example.net/options"), 1, ""));
    ASSERT_FALSE(foreign.has_value());
    EXPECT_EQ(foreign.error().en, RestClientHttp::kForeignAddress.en);
    EXPECT_EQ(server_.requestCount(), before);
}

}  // namespace
