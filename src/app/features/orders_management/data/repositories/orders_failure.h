#pragma once

#include <exception>

#include "core/helpers/failure.h"

// The failure of an orders call: a REST exception keeps its texts (the network icon for a
// ServerException, the outlined error icon otherwise); any other error becomes a
// WrongResponseTypeException whose text is the error's, in both languages.
Failure ordersFailureOf(const std::exception& error);
