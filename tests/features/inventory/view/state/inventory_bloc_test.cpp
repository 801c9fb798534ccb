/*
 * Runs an InventoryBloc with its use cases against a test HTTP server and checks the states it
 * reaches as well as the exact requests it sends. The fixture signs in, make builds the bloc, and
 * start also waits for the first stock load and forgets its requests, so that a test counts its
 * own. A one-time answer is queued with onNext before the call that uses it up, while on sets the
 * standing answer, and an AnswerHold keeps an answer back to arrange late arrivals. Tests wait for
 * a state, then settle the remaining work before they claim that nothing more happened.
 */
#include "features/inventory/view/state/inventory_bloc.h"

#include <gtest/gtest.h>

#include "features/inventory/inventory_world.h"
#include "features/inventory/view/state/inventory_query.h"
#include "support/await.h"
#include "support/posted_events.h"

namespace {

using namespace inventory_test;
using test_support::await;
using test_support::waitUntil;
using Loaded = InventoryScopeState::Loaded;

// Gives an empty list both for a scope that is not loaded and for a loaded one without rows, so an
// empty result does not prove a load.
QList<qint64> ids(const InventoryScopeState& scope) {
    QList<qint64> out;
    if (const Loaded* l = scope.asLoaded())
        for (const InventoryRow& item : l->items) out.append(item->itemId);
    return out;
}

// The second argument is a count, not an end: range(3, 2) is 3 and 4.
QList<qint64> range(qint64 first, int count) {
    QList<qint64> out;
    for (int i = 0; i < count; ++i) out.append(first + i);
    return out;
}

// An answer that waits until the test lets it go.
// A repository that answers adds with a failure that has no HTTP status (a time-out).
class TimedOutAdds final : public InventoryRepository {
public:
    // Shares the real repository and forwards the three reading calls to it, so stock still loads
    // normally while adds fail.
    explicit TimedOutAdds(std::shared_ptr<InventoryRepository> real) : real_(std::move(real)) {}
    QCoro::Task<Result<InventoryResponseEntity>> getInventory(ApiPaginationParams p) override { return real_->getInventory(std::move(p)); }
    QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(ApiPaginationParams p) override {
        return real_->sourceLocationItems(std::move(p));
    }
    QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() override { return real_->getFilterLists(); }
    QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams) override {
        // Returns the failure without contacting the server, so a test using this class sees no
        // add request there. The missing status is what sets it apart from a refusal such as 422.
        co_return std::unexpected(Failure::of(QStringLiteral("Timed out"), QStringLiteral("انتهت المهلة")));
    }

private:
    std::shared_ptr<InventoryRepository> real_;
};

class InventoryBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The standing stock answer has to be in place before a bloc exists, because building one
        // already triggers a request for page 1.
        w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 3))));
        w.signIn();
    }
    void TearDown() override {
        // Closes the bloc while the world with its server and session still exists. The check
        // covers a test that built none.
        if (bloc) bloc->close();
    }

    // The four use cases share one repository, so a substitute passed here serves every call of
    // the bloc. The returned reference is good until make is called again, which replaces the
    // bloc.
    InventoryBloc& make(std::shared_ptr<InventoryRepository> repository = nullptr) {
        if (!repository) repository = w.repository;
        InventoryBloc::UseCases useCases{std::make_shared<FetchInventoryUseCase>(repository),
                                         std::make_shared<SourceLocationItemsUseCase>(repository),
                                         std::make_shared<AddInventoryProductUseCase>(repository),
                                         std::make_shared<GetStockFilterListsUseCase>(repository)};
        bloc = std::make_shared<InventoryBloc>(std::move(useCases), w.world.session);
        return *bloc;
    }
    // Makes the holder (the session resets it with page 1) and waits for the stock.
    InventoryBloc& start() {
        make();
        // EXPECT instead of ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(waitUntil([&] { return bloc->state().stock.isLoaded(); }));
        settle();
        // The load made on creation is forgotten only after settle, so it cannot slip into the
        // requests a test counts.
        w.world.server.clearRequests();
        return *bloc;
    }
    // Reads the state afresh on each poll, so the predicate has to cope with whatever state is
    // current at that moment, not just the one it waits for.
    bool waitFor(const std::function<bool(const InventoryState&)>& done) {
        return waitUntil([&] { return done(bloc->state()); });
    }
    // Until the answers in flight and the posted work have all been handled.
    void settle() { EXPECT_TRUE(w.world.settleRequests()); }
    QStringList stockQueries() const {
        QStringList out;
        for (const auto& r : w.requestsTo(kStockPath)) out.append(r.query);
        return out;
    }
    // Call it only while the stock is loaded, since asLoaded gives null otherwise. Fetch it again
    // after each change instead of keeping the reference.
    const Loaded& stock() const { return *bloc->state().stock.asLoaded(); }
    // Sends the add and waits for its answer to count.
    bool addAndWait(const InventoryItemEntity& item, qint64 quantity, InventoryAddProductState::Kind kind) {
        // Starting from zero requests makes the size of 1 below mean exactly this add.
        w.world.server.clearRequests();
        bloc->addProduct(item, quantity);
        // The kind alone is not enough: after two successful adds in a row it could still be left
        // from the first. The posted request and the freed item tie the result to this call.
        return waitUntil([&] {
            return w.requestsTo(kAddPath).size() == 1 && !bloc->state().isAddingProduct(item.itemId) &&
                   bloc->state().addProductAction.kind == kind;
        });
    }

    InventoryWorld w;
    std::shared_ptr<InventoryBloc> bloc;
};

TEST(InventoryQueryTest, SearchesAreOneEncodedValueAndSegmentsKeepTheirOrder) {
    using inventory_query::buildPaginatedQuery;
    // A bare & or # would end the value early, so the search is encoded as a whole: & becomes %26,
    // = becomes %3D and # becomes %23.
    EXPECT_EQ(buildPaginatedQuery(15, QStringLiteral("a&b=c#")), QStringLiteral("?search_query=a%26b%3Dc%23&per_page=15"));
    // A space is written as +, so a typed plus must become %2B to remain distinct from it.
    EXPECT_EQ(buildPaginatedQuery(15, QStringLiteral("a b+c")), QStringLiteral("?search_query=a+b%2Bc&per_page=15"));
    // Encoding works on UTF-8 bytes: these three letters take two bytes each and give six escapes.
    EXPECT_EQ(buildPaginatedQuery(15, QStringLiteral("شاي")), QStringLiteral("?search_query=%D8%B4%D8%A7%D9%8A&per_page=15"));
    // An empty search leaves its segment out altogether. The page follows the page size, and extra
    // segments are appended last, as they are.
    EXPECT_EQ(buildPaginatedQuery(25, QString(), 3, {QStringLiteral("x=1")}), QStringLiteral("?per_page=25&page=3&x=1"));

    InventoryFilter filter;
    filter.active = InventoryActiveFilter::inactive;
    filter.types = {ItemTypeEntity{4, {}, QStringLiteral("v4")}, ItemTypeEntity{9, {}, {}}};
    filter.categories = {InventoryCategoryEntity{12, LocalizedTextModel{QStringLiteral("C"), {}}, {}, nullptr, true}};
    // Each chosen value counts, not each slot: one active state, two types and one category make
    // 4.
    EXPECT_EQ(filter.count(), 4);
    EXPECT_EQ(filter.toQuerySegments(), (QStringList{"filters[is_active][]=0", "filters[type][]=4", "filters[type][]=9",
                                                     "filters[category_id][]=12"}));
    InventoryFilter reordered = filter;
    // Equality ignores the order in which types were picked, so the same two types chosen the
    // other way round are the same filter.
    std::swap(reordered.types[0], reordered.types[1]);
    EXPECT_EQ(reordered, filter);
    EXPECT_TRUE(InventoryFilter{}.isEmpty());
    InventoryFilter onlyActive;
    onlyActive.active = InventoryActiveFilter::active;
    // Clearing the one slot in use gives an empty filter. Below, removing one of two types leaves
    // one, and removing the single category leaves none.
    EXPECT_TRUE(onlyActive.cleared(InventoryFilterSlot::active).isEmpty());
    EXPECT_EQ(filter.withoutType(filter.types[0]).types.size(), 1);
    EXPECT_TRUE(filter.withoutCategory(filter.categories[0]).categories.isEmpty());
}

TEST_F(InventoryBlocTest, RequestsCarryTheFilterThePageSizeAndTheSearchAsOneValue) {
    start();
    InventoryFilter filter;
    filter.active = InventoryActiveFilter::active;
    filter.types = {ItemTypeEntity{4, {}, {}}, ItemTypeEntity{9, {}, {}}};
    bloc->applyFilter(filter);
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.isLoaded(); }));
    // The list from start may still count as loaded in the wait above, so settle is what makes
    // sure the filtered request has been answered.
    settle();
    EXPECT_EQ(bloc->state().currentFilter, filter);
    bloc->clearFilter();
    settle();
    bloc->setPageSize(25);
    settle();
    bloc->setPageSize(0);  // nothing
    bloc->searchChanged(QStringLiteral("  a&b=c#  "));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stockQuery() == u"a&b=c#"; }));
    bloc->goToPage(0);
    settle();
    // Six calls give five queries: a page size of 0 sends nothing, and goToPage(0) is raised to
    // page 1. Applying or clearing a filter and changing the page size jump to page 1, while a
    // search asks without a page.
    EXPECT_EQ(stockQueries(), (QStringList{"per_page=15&page=1&filters[is_active][]=1&filters[type][]=4&filters[type][]=9",
                                           "per_page=15&page=1", "per_page=25&page=1",
                                           "search_query=a%26b%3Dc%23&per_page=25",
                                           "search_query=a%26b%3Dc%23&per_page=25&page=1"}));
    w.world.server.clearRequests();
    // With true the reset loads page 1 again. The query shows that the search is gone and the page
    // size is back from 25 to 15.
    bloc->onSessionReset(true);
    ASSERT_TRUE(waitUntil([&] { return !stockQueries().isEmpty(); }));
    settle();
    EXPECT_EQ(stockQueries(), QStringList{"per_page=15&page=1"});
}

TEST_F(InventoryBlocTest, OnlyTheNewestAnswerLands) {
    auto reset = std::make_shared<test_support::AnswerHold>();
    // Queued before make, because the request it answers is sent on creation. start would not do
    // here, as it waits for the stock to load.
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(100, 2))).heldBy(reset));  // the session reset's page 1
    make();
    // Once the server holds the answer, the first request has used it up, so the answer queued
    // next goes to the second request.
    ASSERT_TRUE(waitUntil([&] { return reset->holding() == 1; }));
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(200, 2))));
    bloc->started();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.isLoaded(); }));
    EXPECT_EQ(ids(bloc->state().stock), (QList<qint64>{200, 201}));
    reset->release();  // the older answer comes last
    // Gives the released answer the chance to be handled; without this the check below could pass
    // before the old rows arrive.
    settle();
    EXPECT_EQ(ids(bloc->state().stock), (QList<qint64>{200, 201}));

    w.world.server.clearRequests();
    auto old = std::make_shared<test_support::AnswerHold>();
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(300, 1))).heldBy(old));
    bloc->searchChanged(QStringLiteral("old"));
    // The same race between two searches: the one for "old" must be waiting at the server before
    // "new" is sent.
    ASSERT_TRUE(waitUntil([&] { return old->holding() == 1; }));
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(400, 1))));
    bloc->searchChanged(QStringLiteral("new"));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stockQuery() == u"new" && !s.stock.asLoaded()->items.isEmpty(); }));
    old->release();
    settle();
    EXPECT_EQ(ids(bloc->state().stock), QList<qint64>{400});
    EXPECT_EQ(bloc->state().stockQuery(), QStringLiteral("new"));
}

TEST_F(InventoryBlocTest, ClearingTheSearchShowsTheBaselineAndDropsTheAnswerOnItsWay) {
    start();
    bloc->started();  // the reset's page 1 is a page jump; the plain first load is the baseline
    ASSERT_TRUE(waitUntil([&] { return stockQueries().size() == 1; }));
    settle();
    w.world.server.clearRequests();
    // Keeps the ids from before the search, here 1 to 3, to compare with what clearing brings
    // back.
    const QList<qint64> baseline = ids(bloc->state().stock);
    auto tea = std::make_shared<test_support::AnswerHold>();
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(50, 1))).heldBy(tea));
    bloc->searchChanged(QStringLiteral("tea"));
    ASSERT_TRUE(waitUntil([&] { return tea->holding() == 1; }));
    bloc->clearSearch();
    ASSERT_TRUE(waitFor([&](const InventoryState& s) { return s.stock.isLoaded() && ids(s.stock) == baseline; }));
    // The answer for "tea" arrives after its search was cleared, and its row 50 must not replace
    // the baseline.
    tea->release();
    settle();
    EXPECT_EQ(ids(bloc->state().stock), baseline);
    EXPECT_EQ(stock().query, QString());
    // The one query is the search for "tea": bringing the baseline back cost no request.
    EXPECT_EQ(stockQueries().size(), 1);

    // An add drops the baseline (its quantities are old): clearing a search then asks again.
    bloc->searchChanged(QStringLiteral("y"));
    settle();
    w.world.server.onNext("POST", kAddPath, answer(200, json(QJsonObject{{"message", QJsonObject{{"en", "Added"}}}})));
    InventoryItemEntity one;
    one.itemId = 1;
    ASSERT_TRUE(addAndWait(one, 1, InventoryAddProductState::Kind::success));
    // Lets the reload that follows an add finish before the requests are cleared, so the next
    // query counted belongs to clearSearch.
    settle();
    w.world.server.clearRequests();
    bloc->clearSearch();
    ASSERT_TRUE(waitUntil([&] { return stockQueries().size() == 1; }));
    // No page segment: with the baseline gone, clearing sends the plain first load and not a jump
    // to page 1.
    EXPECT_EQ(stockQueries().front(), QStringLiteral("per_page=15"));

    // A page-size change drops it as well.
    w.world.server.clearRequests();
    bloc->setPageSize(25);
    settle();
    bloc->searchChanged(QStringLiteral("x"));
    settle();
    w.world.server.clearRequests();
    bloc->clearSearch();
    ASSERT_TRUE(waitUntil([&] { return stockQueries().size() == 1; }));
    EXPECT_EQ(stockQueries().front(), QStringLiteral("per_page=25"));
    EXPECT_TRUE(bloc->state().stock.isLoading() || bloc->state().stock.isLoaded());
}

TEST_F(InventoryBlocTest, FurtherPagesSkipListedRowsAndAFailedPageKeepsTheRows) {
    // The next address is what allows loadMore, so it has to be part of the first page that start
    // loads.
    w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 3), tenantUrl("/api/list-stock?page=2"))));
    start();
    // Page 2 has shifted: its first row was on page 1 already.
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(3, 3), tenantUrl("/api/list-stock?page=3"), 2)));
    bloc->loadMore();
    // Rows 1 to 3 plus rows 3 to 5 make five, because the repeated row 3 is skipped by its id.
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.asLoaded() && s.stock.asLoaded()->items.size() == 5; }));
    EXPECT_EQ(ids(bloc->state().stock), range(1, 5));
    // The page number comes from the server's next address, and the page size, which that address
    // lacks, is added to it.
    EXPECT_EQ(stockQueries().back(), QStringLiteral("page=2&per_page=15"));

    w.world.server.onNext("GET", kStockPath, answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Broken"}}}})));
    bloc->loadMore();
    // A failed further page is kept as a field of the loaded state and not as the error state, so
    // the rows stay on screen and loadMore can try again.
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.asLoaded() && s.stock.asLoaded()->loadMoreFailure; }));
    EXPECT_EQ(ids(bloc->state().stock), range(1, 5));
    EXPECT_FALSE(stock().isLoadingMore);
    EXPECT_EQ(stock().loadMoreFailure->en, QStringLiteral("Broken"));

    auto last = std::make_shared<test_support::AnswerHold>();
    // This page has no next address, which is what marks the end of the list once it lands.
    w.world.server.onNext("GET", kStockPath, answer(200, page(rows(6, 1))).heldBy(last));
    bloc->loadMore();
    ASSERT_TRUE(waitUntil([&] { return stock().isLoadingMore && last->holding() == 1; }));
    // A new attempt removes the earlier failure as soon as it starts, not when its answer comes.
    EXPECT_FALSE(stock().loadMoreFailure);
    bloc->loadMore();  // while one is loading: nothing
    // Handles the ignored call without waiting for answers in flight; settle would wait for the
    // one that is still held.
    ASSERT_TRUE(test_support::drainPostedEvents());
    // Three requests: page 2, the failed attempt and the one being held.
    EXPECT_EQ(w.requestsTo(kStockPath).size(), 3u);
    last->release();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.asLoaded()->hasReachedMax; }));
    EXPECT_EQ(ids(bloc->state().stock), range(1, 6));
    bloc->loadMore();  // after the last page: nothing
    settle();
    EXPECT_EQ(w.requestsTo(kStockPath).size(), 3u);
}

TEST_F(InventoryBlocTest, AnUndecodableOrForeignAnswerEndsInTheErrorState) {
    start();
    QJsonObject bad = rowJson(Row{1});
    // One field that cannot be read is enough: the whole answer is given up and the list goes to
    // the error state, with no partial rows.
    bad.insert("tax_percent", "15%");
    w.world.server.onNext("GET", kStockPath, answer(200, json(listAnswer(QJsonArray{bad}))));
    bloc->searchChanged(QStringLiteral("bad"));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.isError(); }));
    EXPECT_EQ(bloc->state().stock.asError()->failure, InventoryRepositoryImpl::undecodable());

    w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 1), QStringLiteral("https://evil.example/steal?page=2"))));
    bloc->searchChanged(QStringLiteral("next"));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.isLoaded(); }));
    w.world.server.clearRequests();
    bloc->loadMore();
    // The next address on another host does not spoil the page that brought it. It is turned down
    // when loadMore would follow it, and the failure is noted beside the rows.
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.asLoaded()->loadMoreFailure.has_value(); }));
    EXPECT_EQ(stock().loadMoreFailure->en, RestClientHttp::kForeignAddress.en);
    EXPECT_EQ(w.world.server.requestCount(), 0);
}

TEST_F(InventoryBlocTest, AnAddLowersTheCatalogRowFreesTheItemAndReloadsTheStock) {
    start();
    // Item 7 has a quantity of 5, while item 8 has none at all, for the null case below.
    w.world.server.on("GET", kItemsPath, answer(200, page({Row{7, 5}, Row{8, QJsonValue::Null}})));
    bloc->sourceCatalogSearchChanged(QStringLiteral("tea"));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.sourceCatalog.isLoaded(); }));
    // Copies, because the catalog rows change with each add while these items are passed in again.
    const InventoryItemEntity seven = *bloc->state().sourceCatalog.asLoaded()->items.at(0);
    const InventoryItemEntity eight = *bloc->state().sourceCatalog.asLoaded()->items.at(1);
    auto quantityOf = [&](qint64 id) -> std::optional<qint64> {
        for (const InventoryRow& item : bloc->state().sourceCatalog.asLoaded()->items)
            if (item->itemId == id) return item->quantity;
        return std::nullopt;
    };

    struct Step {
        InventoryItemEntity item;
        qint64 quantity;
        qint64 left;
    };
    // 5 less 3 leaves 2, then 2 less 8 stops at 0 instead of going negative. The missing quantity
    // of item 8 counts as 0, so taking 1 from it also gives 0.
    const Step steps[] = {{seven, 3, 2}, {seven, 8, 0}, {eight, 1, 0}};
    for (const Step& step : steps) {
        w.world.server.onNext("POST", kAddPath, answer(200, json(QJsonObject{{"message", QJsonObject{{"en", "Added"}}}})));
        ASSERT_TRUE(addAndWait(step.item, step.quantity, InventoryAddProductState::Kind::success));
        EXPECT_EQ(quantityOf(step.item.itemId), step.left);
        EXPECT_TRUE(bloc->state().addingItems.isEmpty());
        EXPECT_EQ(bloc->state().addProductAction.message, (QJsonObject{{"en", "Added"}}));
        const auto posted = w.requestsTo(kAddPath);
        ASSERT_EQ(posted.size(), 1u);
        // The quantity is sent as a JSON string, "3" and not 3.
        EXPECT_EQ(parse(posted[0].body).value("quantity"), QJsonValue(QString::number(step.quantity)));
        ASSERT_TRUE(waitUntil([&] { return stockQueries().size() == 1; }));  // the refresh, rows kept meanwhile
        EXPECT_TRUE(bloc->state().stock.isLoaded());
        // Lets the refresh finish, so the next step does not start with a stock request still on
        // its way.
        settle();
    }

    // A 2xx answer that is no ApiResponse: done, with an empty message; the item can be added again.
    LoopbackHttpServer::Response text = answer(200, "OK");
    text.contentType = "text/plain";
    w.world.server.onNext("POST", kAddPath, text);
    ASSERT_TRUE(addAndWait(seven, 1, InventoryAddProductState::Kind::success));
    EXPECT_TRUE(bloc->state().addProductAction.message.isEmpty());
    EXPECT_FALSE(bloc->state().isAddingProduct(7));

    // Refused: the failure, the item freed, no reload.
    settle();
    w.world.server.clearRequests();
    w.world.server.onNext("POST", kAddPath, answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "No"}}}})));
    ASSERT_TRUE(addAndWait(seven, 1, InventoryAddProductState::Kind::failure));
    EXPECT_EQ(bloc->state().addProductAction.failure->en, QStringLiteral("No"));
    EXPECT_FALSE(bloc->state().isAddingProduct(7));
    settle();
    // A refusal with a status changes nothing in stock, so there is no reload, in contrast to an
    // add that timed out.
    EXPECT_TRUE(stockQueries().isEmpty());

    // Below one unit nothing is sent.
    w.world.server.clearRequests();
    bloc->addProduct(seven, 0);
    bloc->addProduct(seven, -3);
    settle();
    EXPECT_TRUE(w.requestsTo(kAddPath).empty());
}

TEST_F(InventoryBlocTest, AnAddThatTimedOutReloadsTheStock) {
    // Built with make instead of start, so that the substitute repository can be passed in. Stock
    // requests still reach the server through it.
    make(std::make_shared<TimedOutAdds>(w.repository));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.stock.isLoaded(); }));
    settle();
    w.world.server.clearRequests();
    InventoryItemEntity item;
    item.itemId = 7;
    bloc->addProduct(item, 2);
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.addProductAction.kind == InventoryAddProductState::Kind::failure; }));
    // Without a status it stays open whether the add took effect, so the stock is asked for again
    // although the add counts as failed.
    EXPECT_TRUE(waitUntil([&] { return stockQueries().size() == 1; }));
}

TEST_F(InventoryBlocTest, ASessionResetDuringAnAddLeavesTheInitialState) {
    start();
    auto adding = std::make_shared<test_support::AnswerHold>();
    w.world.server.onNext("POST", kAddPath, answer(200, json(QJsonObject{{"message", QJsonObject{{"en", "Added"}}}})).heldBy(adding));
    InventoryItemEntity item;
    item.itemId = 7;
    bloc->addProduct(item, 2);
    // Both conditions matter: the item is marked as being added and its request has reached the
    // server, so the reset really falls into a running add.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().isAddingProduct(7) && adding->holding() == 1; }));
    // With false the reset loads nothing, so the state can be compared with a default one and the
    // stock queries must stay empty.
    bloc->onSessionReset(false);
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s == InventoryState{}; }));
    adding->release();  // the add's answer comes after the reset
    settle();
    // The late success must neither set the add result nor start the reload that normally follows
    // an add.
    EXPECT_EQ(bloc->state(), InventoryState{});
    EXPECT_TRUE(stockQueries().isEmpty());
}

TEST_F(InventoryBlocTest, TheScanLookupPrefersAnExactBarcodeAndSendsNothingForABlankCode) {
    start();
    w.world.server.on("GET", kItemsPath,
                      answer(200, page({Row{1, 5, 10, "4006"}, Row{2, 5, 10, "X", "4006"}, Row{3, 5, 10, "Y", "9"}})));
    // Two rows carry 4006, item 1 in its fourth value and item 2 in its fifth, the barcode. The
    // barcode match wins although item 1 comes first, and the blanks around the code are dropped.
    std::optional<InventoryItemEntity> found = await(bloc->findItemByBarcode(QStringLiteral(" 4006 ")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->itemId, 2);
    EXPECT_EQ(w.requestsTo(kItemsPath).back().query, QStringLiteral("search_query=4006&per_page=5"));
    // No barcode is "Y", so the lookup falls back to the fourth value and finds item 3.
    found = await(bloc->findItemByBarcode(QStringLiteral("Y")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->itemId, 3);
    // The server returns the same three rows here too, but none matches, so the result is empty
    // and not simply the first row.
    EXPECT_FALSE(await(bloc->findItemByBarcode(QStringLiteral("nothing"))));
    w.world.server.clearRequests();
    EXPECT_FALSE(await(bloc->findItemByBarcode(QStringLiteral("   "))));
    EXPECT_TRUE(w.requestsTo(kItemsPath).empty());
    // The lookup hands its result to the caller and leaves the source catalog untouched, even
    // though both use the same path.
    EXPECT_TRUE(bloc->state().sourceCatalog.isInitial());
}

TEST_F(InventoryBlocTest, FilterListsLoadOnceAndAgainAfterAFailure) {
    start();
    // Serves the first request only; the standing answer set next takes over from the second one.
    w.world.server.onNext("GET", kFiltersPath, answer(503, "<html/>"));
    w.world.server.on("GET", kFiltersPath,
                      answer(200, json(QJsonObject{{"status", "ok"}, {"message", QJsonObject{}},
                                                   {"data", QJsonObject{{"item_types", QJsonArray{QJsonObject{{"id", 4}}}}}}})));
    bloc->loadFilterLists();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.filterLists.kind() == InventoryFilterListsState::Kind::error; }));
    bloc->loadFilterLists();
    // Called again while the load is running or already done, which must not cause another
    // request.
    bloc->loadFilterLists();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.filterLists.kind() == InventoryFilterListsState::Kind::loaded; }));
    settle();
    // Two requests: the failed one, and a single one for the two calls after it.
    EXPECT_EQ(w.requestsTo(kFiltersPath).size(), 2u);
    EXPECT_EQ(bloc->state().filterLists.lists().itemTypes.size(), 1);
}

TEST_F(InventoryBlocTest, TheSourceCatalogNeedsASearchAndRetriesTheLastOne) {
    start();
    // Blank text counts as no search, so the catalog stays in its initial state and the server is
    // not asked.
    bloc->sourceCatalogSearchChanged(QStringLiteral("   "));
    settle();
    EXPECT_TRUE(bloc->state().sourceCatalog.isInitial());
    EXPECT_TRUE(w.requestsTo(kItemsPath).empty());

    w.world.server.onNext("GET", kItemsPath, answer(503, "<html/>"));
    bloc->sourceCatalogSearchChanged(QStringLiteral(" tea "));
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.sourceCatalog.isError(); }));
    bloc->loadMoreSourceCatalog();  // on an error: nothing
    w.world.server.onNext("GET", kItemsPath, answer(200, page(rows(1, 2), tenantUrl("/api/list-items?page=2"))));
    bloc->retrySourceCatalog();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.sourceCatalog.isLoaded(); }));
    // The source catalog keeps no page numbers, although its answer has a next address and it can
    // load more.
    EXPECT_EQ(bloc->state().sourceCatalog.asLoaded()->pagination, kEmptyPagination);
    w.world.server.onNext("GET", kItemsPath, answer(200, page(rows(2, 2))));
    bloc->loadMoreSourceCatalog();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.sourceCatalog.asLoaded()->hasReachedMax; }));
    // Rows 1 and 2, then 2 and 3: the repeated row 2 is skipped here just as in the stock list.
    EXPECT_EQ(ids(bloc->state().sourceCatalog), range(1, 3));
    QStringList queries;
    for (const auto& r : w.requestsTo(kItemsPath)) queries.append(r.query);
    // The first two are the failed search and its retry, both with the trimmed text. The loadMore
    // on the error added none, and the further page repeats the search after the page number.
    EXPECT_EQ(queries, (QStringList{"search_query=tea&per_page=15", "search_query=tea&per_page=15",
                                    "page=2&search_query=tea&per_page=15"}));
    bloc->resetSourceCatalog();
    ASSERT_TRUE(waitFor([](const InventoryState& s) { return s.sourceCatalog.isInitial(); }));
}

}  // namespace
