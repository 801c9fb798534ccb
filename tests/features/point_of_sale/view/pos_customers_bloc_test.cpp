#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "support/await.h"

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

PosCustomerEntity customer(qint64 id, const char* name, const char* phone) {
    return PosCustomerEntity{id, QString::fromUtf8(name), QString::fromLatin1(phone), std::nullopt};
}

// The order store's far side: a local table the test changes, and a server answer that arrives
// after a delay on the test's clock.
class FakeCustomerRepository final : public PosCustomerRepository {
public:
    explicit FakeCustomerRepository(ManualClock& clock) : clock_(clock) {}

    db::WatchSubscription watchCustomers(QObject*, OnCustomers onValue, OnError onError) override {
        ++subscriptions;
        onValue_ = std::move(onValue);
        onError_ = std::move(onError);
        onValue_(local);
        return {};
    }
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) override {
        queries.push_back(query);
        co_await clock_.sleep(serverDelay);
        if (serverFails) co_return std::unexpected(Failure::of(QStringLiteral("offline"), QStringLiteral("offline")));
        co_return serverAnswer;
    }
    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phone, QString first, QString last,
                                                          std::optional<QString> email) override {
        co_await clock_.sleep(10ms);
        if (createFails) co_return std::unexpected(Failure::of(QStringLiteral("Phone taken"), QStringLiteral("x")));
        PosCustomerEntity created{nextLocalId--, first + u' ' + last, phone, email};
        setLocal([&] { auto l = local; l.push_back(created); return l; }());
        co_return created;
    }

    void setLocal(std::vector<PosCustomerEntity> customers) {
        local = std::move(customers);
        if (onValue_) onValue_(local);
    }
    void failStream(const QString& message) {
        if (onError_) onError_(db::DatabaseError(db::DatabaseError::Kind::Sqlite, message));
    }

    std::vector<PosCustomerEntity> local;
    std::vector<PosCustomerEntity> serverAnswer;
    std::chrono::milliseconds serverDelay{100};
    bool serverFails = false;
    bool createFails = false;
    std::vector<QString> queries;
    int subscriptions = 0;
    qint64 nextLocalId = -1;

private:
    ManualClock& clock_;
    OnCustomers onValue_;
    OnError onError_;
};

class PosCustomersBlocTest : public ::testing::Test {
protected:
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
    bloc->add(PosCustomersSearched{QStringLiteral("  SA ")});
    settle();
    ASSERT_TRUE(bloc->state().isSearching());
    EXPECT_EQ(bloc->state().as<PosCustomersSearching>()->query, QStringLiteral("SA"));
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2}));
    EXPECT_EQ(repository->queries, (std::vector<QString>{QStringLiteral("SA")}));
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{9, 1, -2}));

    // While the query is in force a local change is kept, not shown.
    repository->setLocal({customer(4, "Nada", "0544444444")});
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{9, 1, -2}));
    EXPECT_EQ(bloc->latestLocalCustomers().size(), 1u);
    bloc->add(PosCustomersSearched{QStringLiteral("   ")});
    settle();
    EXPECT_EQ(ids(), (std::vector<qint64>{4}));
    EXPECT_TRUE(bloc->currentQuery().isEmpty());
}

TEST_F(PosCustomersBlocTest, AnAnswerAfterAClearIsIgnoredAndAFailedSearchShowsLocalMatches) {
    repository->serverAnswer = {customer(9, "Sam Server", "0511111111")};
    bloc->add(PosCustomersSearched{QStringLiteral("sa")});
    settle();
    bloc->add(PosCustomersSearchCleared{});
    settle();
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3}));

    repository->serverFails = true;
    bloc->add(PosCustomersSearched{QStringLiteral("0500")});
    settle();
    advance(100ms);
    EXPECT_TRUE(bloc->state().is<PosCustomersLoaded>());
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
}

TEST_F(PosCustomersBlocTest, SearchesQueueAndTheDebounceWaitsForTypingToStop) {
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
    advance(100ms);
    EXPECT_EQ(repository->queries.size(), 2u);
    advance(100ms);
    EXPECT_EQ(ids(), (std::vector<qint64>{3}));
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
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3, -1}));

    repository->createFails = true;
    bloc->add(PosCustomersCreateRequested{QStringLiteral("0577777777"), QStringLiteral("A"), QStringLiteral("B"),
                                          std::nullopt});
    settle();
    advance(10ms);
    ASSERT_TRUE(bloc->state().is<PosCustomersError>());
    EXPECT_EQ(bloc->state().as<PosCustomersError>()->message, QStringLiteral("Phone taken"));
    EXPECT_EQ(ids(), (std::vector<qint64>{1, -2, 3, -1}));
}

TEST_F(PosCustomersBlocTest, CloseStopsTheDebounce) {
    bloc->searchDebounced(QStringLiteral("sa"));
    bloc->close();
    advance(500ms);
    EXPECT_TRUE(repository->queries.empty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

}  // namespace
