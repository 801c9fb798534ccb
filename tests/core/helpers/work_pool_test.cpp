/*
 * Checks that pool jobs run off the calling thread while the awaiting coroutine resumes on it, and
 * that a lane runs its jobs singly in the order they were started. The jobs write to locals of the
 * test, so the test waits for them before it reads those locals.
 */
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QThread>
#include <atomic>
#include <vector>

#include "core/helpers/work_pool.h"
#include "support/await.h"

namespace {

TEST(WorkPoolTest, AJobRunsOnThePoolAndItsResultComesBackToTheAwaitingThread) {
    QThread* const ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    QThread* resumedOn = nullptr;
    const int result = test_support::await([&]() -> QCoro::Task<int> {
        QFuture<int> job = work_pool::start([&ranOn] {
            ranOn = QThread::currentThread();
            return 42;
        });
        const int value = co_await job;
        resumedOn = QThread::currentThread();
        co_return value;
    }());
    EXPECT_EQ(result, 42);
    EXPECT_NE(ranOn, ui);
    EXPECT_EQ(resumedOn, ui);
}

TEST(WorkPoolTest, ALaneRunsItsJobsOneAtATimeInTheOrderStarted) {
    work_pool::Lane lane;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<QFuture<int>> done;
    for (int i = 0; i < 40; ++i)
        done.push_back(lane.start([i, &order, &running, &overlapped] {
            // fetch_add returns the earlier value, so anything but 0 means another job is still
            // between the two counters.
            if (running.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);  // unguarded: jobs of one lane never overlap
            running.fetch_sub(1);
            return i;
        }));
    // Needed before order is read: until the last job ends, the vector may still be growing on
    // another thread.
    lane.waitForDone();
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(order[size_t(i)], i);
        EXPECT_EQ(done[size_t(i)].result(), i);
    }
    EXPECT_FALSE(overlapped);
}

}  // namespace
