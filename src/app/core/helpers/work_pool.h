#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The one pool for pure work: decoding large answers, hashing, rendering a PDF or an image.
// The program's only threads besides the UI thread and the database's are this pool's.
// A job takes values, touches no QObject or widget and holds no reference to the caller's
// state; its result comes back to the thread that awaits it (the UI thread).
namespace work_pool {

QThreadPool& pool();

// Starts the job on the pool. Its future, awaited (co_await) or watched (QFutureWatcher) on the
// UI thread, hands the result back there.
template <class Job>
auto start(Job job) -> QFuture<std::invoke_result_t<Job>> {
    return QtConcurrent::run(&pool(), std::move(job));
}

// Calls `each` on every element, on the pool and the calling thread, and returns once all are
// done. `each` must be safe to run on several threads at once.
template <class Container, class Each>
void forEach(Container& items, Each each) {
    QtConcurrent::blockingMap(&pool(), items, std::move(each));
}

// Jobs run on the pool one after another, in the order they were started (file writes that
// must land in order). The owner waits for the last one before it goes.
class Lane {
public:
    Lane();
    ~Lane();
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    template <class Job>
    auto start(Job job) -> QFuture<std::invoke_result_t<Job>> {
        using Result = std::invoke_result_t<Job>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        enqueue([promise, job = std::move(job)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) job();
                else promise->addResult(job());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }
    // Until every job started has run.
    void waitForDone();

private:
    struct Queue;
    void enqueue(std::move_only_function<void()> job);
    std::shared_ptr<Queue> queue_;
};

}  // namespace work_pool
