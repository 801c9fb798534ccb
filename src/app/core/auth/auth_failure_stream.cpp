#include "core/auth/auth_failure_stream.h"

AuthFailureStream& AuthFailureStream::instance() {
    static AuthFailureStream* stream = new AuthFailureStream();  // lives for the whole run
    return *stream;
}
