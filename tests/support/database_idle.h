#pragma once

#include <chrono>

#include "core/components/database/app_database.h"
#include "support/posted_events.h"

namespace test_support {

// Runs the event loop until the database has no call or watched run in flight and no posted
// work is left to start another (a watch's answer delivered, a state holder's next step), both at
// once. False when that never comes within the time-out.
inline bool settleDatabase(AppDatabase& database, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return settleUntil([&database] { return database.isIdle(); }, timeout);
}

}  // namespace test_support
