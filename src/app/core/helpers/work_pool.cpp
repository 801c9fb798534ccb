/*
 * Runs each lane's jobs one at a time on Qt's global thread pool. The first job on an idle lane
 * starts a drain there, and later ones join its queue until the drain finds it empty.
 */
#include "core/helpers/work_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace work_pool {

QThreadPool& pool() { return *QThreadPool::globalInstance(); }

struct Lane::Queue {
    std::mutex lock;
    std::condition_variable idle;
    std::deque<std::move_only_function<void()>> jobs;
    bool running = false;  // a pool thread is taking the jobs in turn

    static void drain(const std::shared_ptr<Queue>& queue) {
        while (true) {
            std::move_only_function<void()> job;
            {
                const std::lock_guard locked(queue->lock);
                // The empty check and the flag share one lock with enqueue, so a new job is either
                // taken by this drain or starts another; none is stranded.
                if (queue->jobs.empty()) {
                    queue->running = false;
                    queue->idle.notify_all();
                    return;
                }
                job = std::move(queue->jobs.front());
                queue->jobs.pop_front();
            }
            job();
        }
    }
};

Lane::Lane() : queue_(std::make_shared<Queue>()) {}

Lane::~Lane() { waitForDone(); }

void Lane::enqueue(std::move_only_function<void()> job) {
    {
        const std::lock_guard locked(queue_->lock);
        queue_->jobs.push_back(std::move(job));
        if (queue_->running) return;
        queue_->running = true;
    }
    pool().start([queue = queue_] { Queue::drain(queue); });
}

void Lane::waitForDone() {
    std::unique_lock locked(queue_->lock);
    // An empty queue is not enough: the last job has left it while still running. A job that waits
    // on its own lane would never return.
    queue_->idle.wait(locked, [&] { return !queue_->running && queue_->jobs.empty(); });
}

}  // namespace work_pool
