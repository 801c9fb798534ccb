#pragma once

#include <exception>

#include "core/helpers/failure.h"

// A stored setting that could not be read or written: the English text is the cause's own.
Failure settingsReadFailure(const std::exception& cause);
Failure settingsWriteFailure(const std::exception& cause);
