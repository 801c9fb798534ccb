/*
 * Checks how a list is fetched page by page, from building the query to merging the answer into
 * the state. The metadata of a loaded page decides through resolveNext whether there is a next
 * PageRequest; PagedFlow then emits a loading state, runs the fetch and emits the result. The flow
 * tests use a fake fetch that records into a FlowRun, while the RestFixture tests send requests
 * through getPaged and read the query that reached the local server.
 */
#include "core/helpers/json_read.h"
#include "core/networking/paging/paged_flow.h"
#include "core/networking/paging/rest_client_paging.h"
#include "rest_test_fixture.h"

namespace {

// Passing std::nullopt as the next address makes this the metadata of a last page, for which
// hasReachedMax() is true.
PageMeta urlMeta(int currentPage, std::optional<QString> next) {
    PaginationModel model{30, 15, currentPage, std::move(next), std::nullopt, std::nullopt, std::nullopt};
    return PageMeta::of(model);
}

QList<int> range(int from, int count) {
    QList<int> items;
    for (int i = 0; i < count; ++i) items.append(from + i);
    return items;
}

TEST(PageRequestTest, QueryParamsSkipEmptyFiltersAndKeepTheirOrder) {
    // An empty array, an empty string and a null all count as an unset filter, so no bare q= is
    // sent.
    PageRequest first = PageRequest::first({}, 15, {{"tags", QJsonArray{}}, {"q", ""}, {"x", QJsonValue::Null}});
    EXPECT_EQ(first.toQueryParams(), (QueryParams{{"per_page", 15}, {"page", 1}}));

    PageRequest later{3, "c-9", std::nullopt, 20, "milk", {{"status", QJsonArray{"new"}}, {"city", 4}}};
    EXPECT_EQ(later.toQueryParams(), (QueryParams{{"per_page", 20}, {"search", "milk"}, {"status", QJsonArray{"new"}},
                                                  {"city", 4}, {"cursor", "c-9"}, {"page", 3}}));
    // Cursor and page are left out, which leaves per_page, search, status and city. These can join
    // a next address that already names its page.
    EXPECT_EQ(later.commonQueryParams().size(), 4);
}

TEST(PageRequestTest, ResolveNextFollowsAddressCursorOrPage) {
    // Loading more needs a loaded page to continue from; these three states have none.
    EXPECT_EQ(PagedAsync<int>::idle().resolveNext(PageMode::loadMore, 15), std::nullopt);
    EXPECT_EQ(PagedAsync<int>::loading().resolveNext(PageMode::loadMore, 15), std::nullopt);
    EXPECT_EQ(PagedAsync<int>::error(Failure::of("x", "x")).resolveNext(PageMode::loadMore, 15), std::nullopt);

    auto viaUrl = PagedAsync<int>::loaded({1}, urlMeta(2, "https://acme.vanto.test/api/x?page=3"));
    auto next = viaUrl.resolveNext(PageMode::loadMore, 15, "s", {{"a", 1}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->nextUrl, "https://acme.vanto.test/api/x?page=3");
    EXPECT_EQ(next->page, 3);
    EXPECT_EQ(next->search, "s");
    EXPECT_EQ(next->filters, (PageFilters{{"a", 1}}));

    auto viaCursor = PagedAsync<int>::loaded({1}, PageMeta::fromCursor("c2"));
    EXPECT_EQ(viaCursor.resolveNext(PageMode::loadMore, 15)->cursor, "c2");
    EXPECT_EQ(viaCursor.resolveNext(PageMode::loadMore, 15)->page, std::nullopt);

    // Two reasons to load nothing: there is no next address, or a load is already running, and a
    // second one would fetch the same page twice.
    auto last = PagedAsync<int>::loaded({1}, urlMeta(2, std::nullopt));
    EXPECT_TRUE(last.hasReachedMax());
    EXPECT_EQ(last.resolveNext(PageMode::loadMore, 15), std::nullopt);
    EXPECT_EQ(viaUrl.withLoadingMore(true).resolveNext(PageMode::loadMore, 15), std::nullopt);
    // A refresh starts over at page 1 even at the end of the list.
    EXPECT_EQ(last.resolveNext(PageMode::refresh, 15), PageRequest::first());
}

struct FlowRun {
    std::vector<PagedAsync<int>> states;
    std::vector<PageRequest> requests;
};

// The run is captured by reference and must outlive the fetch. As the lambda is a coroutine, its
// captures live in the lambda object, which has to exist until the task ends.
PagedFlow::PageFetch<int> fetchOf(FlowRun& run, Result<Paginated<int>> answer) {
    return [&run, answer](PageRequest request) -> QCoro::Task<Result<Paginated<int>>> {
        run.requests.push_back(request);
        co_return answer;
    };
}

TEST(PagedFlowTest, LoadMoreAppendsInOrderKeepingDuplicates) {
    FlowRun run;
    // Page 2 brings the same values 1 to 15 again. The merged list holds 30 items, since the flow
    // appends without comparing them.
    auto current = PagedAsync<int>::loaded(range(1, 15), urlMeta(1, "https://acme.vanto.test/api/x?page=2"));
    Paginated<int> page2{range(1, 15), urlMeta(2, std::nullopt)};
    test_support::await(PagedFlow::loadPage<int>(current, fetchOf(run, page2), PageMode::loadMore, {}, {},
                                                 [&run](PagedAsync<int> s) { run.states.push_back(s); }));
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_TRUE(run.states[0].isLoadingMore());
    EXPECT_EQ(run.states[1].itemsOrEmpty(), range(1, 15) + range(1, 15));
    EXPECT_TRUE(run.states[1].hasReachedMax());
}

TEST(PagedFlowTest, AFailedPageReplacesTheListAndTheLastPageLoadsNothing) {
    FlowRun run;
    auto current = PagedAsync<int>::loaded(range(1, 15), urlMeta(1, "https://acme.vanto.test/api/x?page=2"));
    const Failure failure = Failure::of("Check your Internet Connection", "x");
    // The failure is returned as an unexpected value, not thrown. The 15 items already loaded are
    // gone from the error state.
    test_support::await(PagedFlow::loadPage<int>(current, fetchOf(run, std::unexpected(failure)), PageMode::loadMore,
                                                 {}, {}, [&run](PagedAsync<int> s) { run.states.push_back(s); }));
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_TRUE(run.states[1].isError());
    EXPECT_TRUE(run.states[1].itemsOrEmpty().isEmpty());

    // A last page ends the flow before the fetch, without even a loading state.
    FlowRun none;
    auto last = PagedAsync<int>::loaded({1}, urlMeta(2, std::nullopt));
    test_support::await(PagedFlow::loadPage<int>(last, fetchOf(none, Paginated<int>{}), PageMode::loadMore, {}, {},
                                                 [&none](PagedAsync<int> s) { none.states.push_back(s); }));
    EXPECT_TRUE(none.states.empty());
    EXPECT_TRUE(none.requests.empty());
}

TEST(PagedFlowTest, LoadSliceKeepsSearchAndFiltersForTheRequestAndTheSlice) {
    FlowRun run;
    // Search and filters travel inside the slice, so a listener that swaps its slice for the
    // emitted one keeps them.
    PagedSlice<int> slice{PagedAsync<int>::idle(), "north", {{"active", true}}, std::nullopt};
    std::vector<PagedSlice<int>> slices;
    test_support::await(PagedFlow::loadSlice<int>(slice, fetchOf(run, Paginated<int>{{7}, PageMeta::fromNextUrl({})}),
                                                  PageMode::refresh,
                                                  [&slices](PagedSlice<int> s) { slices.push_back(s); }));
    ASSERT_EQ(run.requests.size(), 1u);
    EXPECT_EQ(run.requests[0].filters, (PageFilters{{"active", true}}));
    EXPECT_EQ(run.requests[0].search, "north");
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_TRUE(slices[0].list.isLoading());
    EXPECT_EQ(slices[1].filters, (PageFilters{{"active", true}}));
    EXPECT_EQ(slices[1].list.itemsOrEmpty(), QList<int>{7});
}

TEST_F(RestFixture, TheFirstPageAsksForExactlyPerPage15AndPage1) {
    server_.on("GET", "/api/location-list", reply(200, R"({"data":[]})"));
    ok(getPaged(client_, QStringLiteral("api/location-list"), PageRequest::first()));
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.query, "per_page=15&page=1");
    EXPECT_EQ(jsonOf(request.body), (QJsonObject{{"tenant", "acme"}, {"location_id", 7}}));
}

TEST_F(RestFixture, ANextPageAddressGetsOnlyTheCommonParameters) {
    server_.on("GET", "/api/location-list", reply(200, R"({"data":[]})"));
    // The address already says page=3, so page is not added again; its own query stays in front
    // and the common parameters follow.
    PageRequest next{3, std::nullopt, QStringLiteral("https://acme.vanto.test/api/location-list?page=3"), 15, "milk",
                     {{"city", 4}}};
    ok(getPaged(client_, QStringLiteral("api/location-list"), next));
    EXPECT_EQ(server_.lastRequest().query, "page=3&per_page=15&search=milk&city=4");

    next.nextUrl = QStringLiteral("https://elsewhere.test/api/location-list?page=3");
    std::shared_ptr<ClientException> refused;
    EXPECT_NE(as(failureOf(getPaged(client_, QStringLiteral("api/location-list"), next)), refused), nullptr);
}

TEST(PaginationModelTest, DecodesNumbersAsTextAndNulls) {
    // By arithmetic 31 items at 15 per page leave two more pages, yet hasMore() is false: it
    // follows the next address, which is null.
    const auto model = PaginationModel::fromMap(QJsonObject{{"total", "31"},
                                                            {"per_page", 15},
                                                            {"current_page", 1},
                                                            {"next_page_url", QJsonValue::Null},
                                                            {"from", 1}});
    EXPECT_EQ(model.total, 31);
    EXPECT_FALSE(model.hasMore());
    EXPECT_EQ(model.to, std::nullopt);
    EXPECT_EQ(PaginationModel::fromMap(model.toMap()), model);
    EXPECT_THROW(PaginationModel::fromMap(QJsonObject{{"total", 1}}), JsonReadError);
}

TEST(ApiPaginationParamsTest, JoinsTheQueryToTheAddress) {
    // The query may come with or without its question mark. An address without a query is joined
    // with ?, one that has a query with &.
    EXPECT_EQ((ApiPaginationParams{"https://h/api/n", "?page=2"}.nextUrlWithQuery()), "https://h/api/n?page=2");
    EXPECT_EQ((ApiPaginationParams{"https://h/api/n?a=1", "page=2"}.nextUrlWithQuery()), "https://h/api/n?a=1&page=2");
    EXPECT_EQ((ApiPaginationParams{std::nullopt, "?q=1"}.toJson()), (QJsonObject{{"query", "?q=1"}}));
}

}  // namespace
