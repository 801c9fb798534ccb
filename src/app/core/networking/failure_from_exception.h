#pragma once

#include <exception>

#include "core/helpers/failure.h"

class RestClientException;

// From a REST exception: its message and status; the network icon for a ServerException,
// else `icon` (the error icon when empty).
Failure failureFromException(const RestClientException& exception, QString icon = {});

// From any caught error: a REST exception as above; any other exception's text in both languages
// with the error icon (a database or programming error has no translated message).
Failure failureFromError(const std::exception_ptr& error, QString icon = {});
