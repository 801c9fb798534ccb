#pragma once

#include "support/await.h"

// The database tests' await: the shared one, which rethrows what the task threw.
namespace db_test {

using test_support::await;

}  // namespace db_test
