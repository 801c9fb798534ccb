/*
 * Checks the list of customers that the bloc shows while the local table changes, searches run and
 * customers are created. A fake repository plays both the live local table and the server, whose
 * answers arrive only when the manual clock moves. Each test adds events, lets the event loop
 * settle and compares the ids in the state, in order. That makes the steps in between visible,
 * such as local matches shown before the server has answered.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/fake_customer_repository.h"
#include "support/await.h"

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class PosCustomersBlocTest : public ::testing::Test {
protected:
    // The table is filled before PosCustomersStarted, so the first list received already holds
    // three customers. The bloc is created in the body for that reason, and held by pointer.
    PosCustomersBlocTest() {
        repository->local = {customer(1, "Sara Ali", "0512345678"), customer(-2, "Sami Local", "0555555555"),
                             customer(3, "Omar", "0500000000")};
        bloc = std::make_unique<PosCustomersBloc>(std::make_shared<PosCustomerUseCase>(repository), clock);
        bloc->add(PosCustomersStarted{});
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }
    // Reads the customers of the current state, whichever state it is, in the order shown. During
    // a search this differs from latestLocalCustomers().
    std::vector<qint64> ids() const {
        std::vector<qint64> out;
        for (const auto& c : bloc->state().customers()) out.push_back(c.id);
        return out;
    }

    ManualClock clock;
    std::shared_ptr<FakeCustomerRepository> repository = std::make_shared<FakeCustomerRepository>(clock);
    std::unique_ptr<PosCustomersBloc> bloc;
};

TEST_F(PosCustomersBlocTest, StartedShowsTheLocalTableLive) {
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3}));
    repository->setLocal({customer(3, "Omar", "0500000000")});
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
    // A broken stream changes the state to an error but keeps the last list, so the customers stay
    // on show. The next update of the table brings the bloc back to loaded, even when that update
    // is empty.
    repository->failStream(QStringLiteral("disk I/O error"));
    settle();
    ASSERT_TRUE(bloc->state().is<PosCustomersError>());
    EXPECT_EQ(bloc->state().as<PosCustomersError>()->message, QStringLiteral("disk I/O error"));
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
    repository->setLocal({});
    settle();
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
}

TEST_F(PosCustomersBlocTest, ServerCustomersComeFirstAtTheirPlaceLocalOnlyMatchesAfter) {
    repository->serverAnswer = {customer(9, "Sam Server", "0511111111"), customer(1, "Sara Ali", "0512345678")};
    // The query is trimmed to "SA" but keeps its case; matching ignores case. Until the server
    // answers, the local matches Sara (1) and Sami (-2) are shown.
    bloc->add(PosCustomersSearched{QStringLiteral("  SA ")});
    settle();
    ASSERT_TRUE(bloc->state().isSearching());
    EXPECT_EQ(bloc->state().as<PosCustomersSearching>()->query, QStringLiteral("SA"));
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2}));
    EXPECT_EQ(repository->queries, (std::vector<QString>{QStringLiteral("SA")}));
    // The server's answer 9, 1 sets the order. Customer 1 is in both lists and appears once, at
    // the server's place, and -2, known only locally, follows, which gives 9, 1, -2.
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{9, 1, -2}));

    // While the query is in force a local change is kept, not shown.
    repository->setLocal({customer(4, "Nada", "0544444444")});
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{9, 1, -2}));
    EXPECT_EQ(bloc->latestLocalCustomers().size(), 1u);
    // A query of blanks trims to nothing and ends the search. The local change held back until now
    // becomes visible, so the list goes from 9, 1, -2 to 4.
    bloc->add(PosCustomersSearched{QStringLiteral("   ")});
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{4}));
    EXPECT_TRUE(bloc->currentQuery().isEmpty());
}

// The lower-cased texts searched are made at the first search after each update of the list.
TEST_F(PosCustomersBlocTest, ASearchAfterTheListChangedMatchesTheNewList) {
    // With the server failing, the result consists of local matches only, so a stale search text
    // would show up directly.
    repository->serverFails = true;
    auto search = [&](const char* query) {
        bloc->add(PosCustomersSearched{QString::fromUtf8(query)});
        settle();
        advance(100ms);
        return ids();
    };
    EXPECT_EQ(search("SARA"), (std::vector<qint64>{1}));
    // As many customers as before, other names.
    repository->setLocal({customer(4, "Nada", "0544444444"), customer(5, "Sara Noor", "0566666666"),
                          customer(6, "Huda", "0577777777")});
    settle();
    // Sara was at the first position and is now at the second. Search texts kept from the old list
    // would match the first position and return customer 4 instead of 5.
    EXPECT_EQ(search("sara"), (std::vector<qint64>{5}));
    EXPECT_EQ(search("0544"), (std::vector<qint64>{4}));
    repository->setLocal({});
    settle();
    EXPECT_TRUE(search("nada").empty());
}

TEST_F(PosCustomersBlocTest, AnAnswerAfterAClearIsIgnoredAndAFailedSearchShowsLocalMatches) {
    repository->serverAnswer = {customer(9, "Sam Server", "0511111111")};
    // The request is already under way when the search is cleared. Its answer is due at 100 ms and
    // must not bring customer 9 into the full list.
    bloc->add(PosCustomersSearched{QStringLiteral("sa")});
    settle();
    bloc->add(PosCustomersSearchCleared{});
    settle();
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3}));

    // A failing server is not shown as an error here: the state ends loaded with the local match,
    // Omar's number 0500000000.
    repository->serverFails = true;
    bloc->add(PosCustomersSearched{QStringLiteral("0500")});
    settle();
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
}

TEST_F(PosCustomersBlocTest, SearchesQueueAndTheDebounceWaitsForTypingToStop) {
    // The second call comes after 300 ms and restarts the wait. At 600 ms only 300 ms have passed
    // since the last keystroke and no query was sent; at 700 ms it is 400 ms, and only "sa" goes
    // out.
    bloc->searchDebounced(QStringLiteral("s"));
    advance(300ms);
    bloc->searchDebounced(QStringLiteral("sa"));
    advance(300ms);
    EXPECT_TRUE(repository->queries.empty());
    advance(100ms);
    EXPECT_EQ(repository->queries, (std::vector<QString>{QStringLiteral("sa")}));
    bloc->add(PosCustomersSearched{QStringLiteral("om")});
    settle();
    EXPECT_EQ(repository->queries.size(), 1u);  // the second waits for the first
    // The first 100 ms bring the answer for "sa", which lets "om" start; the next 100 ms bring the
    // answer for "om".
    advance(100ms);
    EXPECT_EQ(repository->queries.size(), 2u);
    advance(100ms);
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
    // An empty query skips the debounce: the full list is back without the clock moving.
    bloc->searchDebounced(QStringLiteral("  "));
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3}));
}

TEST_F(PosCustomersBlocTest, StartedDuringASearchKeepsTheQueryAndReplacesTheSubscription) {
    repository->serverDelay = 0ms;
    bloc->add(PosCustomersSearched{QStringLiteral("omar")});
    advance(0ms);
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
    bloc->add(PosCustomersStarted{});
    settle();
    // Counts the subscriptions made so far: one from the constructor and one from the second
    // start. The state goes back to loading, but the query and its filtered list stay, so the view
    // does not jump to the full list.
    EXPECT_EQ(repository->subscriptions, 2);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoading>());
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
    EXPECT_EQ(bloc->currentQuery(), QStringLiteral("omar"));
}

TEST_F(PosCustomersBlocTest, CreationEndsLoadedOrWithTheFailureText) {
    bloc->add(PosCustomersCreateRequested{QStringLiteral("0566666666"), QStringLiteral("New"), QStringLiteral("One"),
                                          std::nullopt});
    settle();
    EXPECT_TRUE(bloc->state().is<PosCustomersCreating>());
    advance(10ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    // The created customer gets a negative id and is appended at the end of the local list.
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3, -1}));

    repository->createFails = true;
    bloc->add(PosCustomersCreateRequested{QStringLiteral("0577777777"), QStringLiteral("A"), QStringLiteral("B"),
                                          std::nullopt});
    settle();
    advance(10ms);
    ASSERT_TRUE(bloc->state().is<PosCustomersError>());
    EXPECT_EQ(bloc->state().as<PosCustomersError>()->message, QStringLiteral("Phone taken"));
    // The failed creation leaves the list as it was, including the customer created before.
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3, -1}));
}

TEST_F(PosCustomersBlocTest, CloseStopsTheDebounce) {
    bloc->searchDebounced(QStringLiteral("sa"));
    bloc->close();
    // 500 ms is longer than the debounce needs to fire. The check for pending timers also shows
    // that the timer was removed, not merely ignored when it fired.
    advance(500ms);
    EXPECT_TRUE(repository->queries.empty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// Every transition is logged: a store's whole customer list is written as its first few and its
// count, so its length does not grow with the list.
TEST(PosCustomersDescribe, ALongListIsWrittenAsItsFirstFewAndItsCount) {
    std::vector<PosCustomerEntity> many;
    for (int i = 1; i <= 20'000; ++i) many.push_back(customer(i, "Customer", "0500000000"));
    const QString few = PosCustomersState{PosCustomersLoaded{{many.begin(), many.begin() + 3}}}.describe();
    const QString all = PosCustomersState{PosCustomersLoaded{many}}.describe();
    // Compares the text for 20,000 customers with the text for three: the long one may be less
    // than 40 characters longer, which leaves room for the count but not for further customers.
    EXPECT_LT(all.size(), few.size() + 40) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("20000 in all"))) << all.toStdString();
    // The last two characters of the short text are cut off before comparing, because the long
    // text continues with its count there.
    EXPECT_TRUE(all.startsWith(few.left(few.size() - 2))) << all.toStdString();
    EXPECT_FALSE(few.contains(QStringLiteral("in all")));
    EXPECT_TRUE(describe(PosCustomersEvent(PosCustomersUpdated{many})).contains(QStringLiteral("20000 in all")));
}

}  // namespace
