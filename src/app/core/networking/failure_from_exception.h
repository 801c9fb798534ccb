#pragma once

#include "core/helpers/failure.h"

class RestClientException;

// From a REST exception: its message and status; the network icon for a ServerException,
// else `icon` (the error icon when empty).
Failure failureFromException(const RestClientException& exception, QString icon = {});
