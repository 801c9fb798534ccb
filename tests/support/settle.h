#pragma once

#include <chrono>
#include <functional>

#include "core/helpers/work_pool.h"
#include "support/await.h"
#include "support/posted_events.h"
#include "support/test_transport.h"

namespace test_support {

// Runs the event loop until `idle` holds, the work pool runs nothing and a pass of posted work
// starts nothing new (drainPostedEvents), all at once. False when that never comes within the
// time-out.
inline bool settleUntil(const std::function<bool()>& idle,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto quiet = [&idle] { return idle() && work_pool::pool().activeThreadCount() == 0; };
    for (int round = 0; round < 1000; ++round) {
        if (!waitUntil(idle, timeout)) return false;
        // A pool job's end tells the loop nothing unless its result is awaited: the pool is waited
        // for on itself (its jobs never wait for this thread).
        if (!work_pool::pool().waitForDone(int(timeout.count()))) return false;
        if (drainPostedEvents() && quiet()) return true;
    }
    return false;
}

// Until the work pool runs nothing and no posted work is left.
inline bool settleWork(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return settleUntil([] { return true; }, timeout);
}

// Every reply the transport made has finished.
inline bool trafficIdle(const TestTransport& transport) {
    const TestTransport::Traffic traffic = transport.traffic();
    return traffic.started == traffic.finished;
}

// Every reply the transport made has finished and its answer has been handled.
inline bool settleTraffic(const TestTransport& transport,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return settleUntil([&transport] { return trafficIdle(transport); }, timeout);
}

}  // namespace test_support
