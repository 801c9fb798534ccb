#pragma once

#include "core/helpers/failure.h"

class RestClientException;

// The Failure of a sign-in call: the exception itself, its error body, the network icon for a
// transport failure and the outlined error icon otherwise.
Failure authFailureFrom(const RestClientException& exception);

// The failure of a sign-in answer that did not decode: the server-error text.
Failure signInServerErrorFailure();
