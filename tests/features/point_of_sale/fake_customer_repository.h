/*
 * Stands in for the customer repository so that tests decide what the local table holds, what the
 * server answers and when. Watchers get the local rows at once and again after each setLocal(),
 * while a remote search waits on the manual clock and does not touch the local rows. Creating a
 * customer feeds the local list and so reaches the watcher as well.
 */
#pragma once

#include <chrono>
#include <vector>

#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/repositories/pos_customer_repository.h"

using namespace std::chrono_literals;

inline PosCustomerEntity customer(qint64 id, const char* name, const char* phone) {
    return PosCustomerEntity{id, QString::fromUtf8(name), QString::fromLatin1(phone), std::nullopt};
}

// The order store's far side: a local table the test changes, and a server answer that arrives
// after a delay on the test's clock.
class FakeCustomerRepository final : public PosCustomerRepository {
public:
    explicit FakeCustomerRepository(ManualClock& clock) : clock_(clock) {}

    // Calls back with the current rows before it returns. Just one pair of callbacks is kept, so a
    // second watch replaces the first, and the empty subscription returned does not clear them.
    db::WatchSubscription watchCustomers(QObject*, OnCustomers onValue, OnError onError) override {
        ++subscriptions;
        onValue_ = std::move(onValue);
        onError_ = std::move(onError);
        onValue_(local);
        return {};
    }
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) override {
        queries.push_back(query);
        // The query is recorded before the wait, but failure and answer are read after it, so a
        // test can still change them while the search is under way.
        co_await clock_.sleep(serverDelay);
        if (serverFails) co_return std::unexpected(Failure::of(QStringLiteral("offline"), QStringLiteral("offline")));
        co_return serverAnswer;
    }
    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phone, QString first, QString last,
                                                          std::optional<QString> email) override {
        co_await clock_.sleep(10ms);
        if (createFails) co_return std::unexpected(Failure::of(QStringLiteral("Phone taken"), QStringLiteral("x")));
        // Ids count down from -1, so customers created here differ from those with positive ids.
        PosCustomerEntity created{nextLocalId--, first + u' ' + last, phone, email};
        // Publishes the new list first, so the watcher sees the customer before the caller gets
        // the result.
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
    // Held by reference: the clock has to outlive the fake and any search still waiting.
    ManualClock& clock_;
    OnCustomers onValue_;
    OnError onError_;
};

