// Must not build: the helpers sit below networking.
#include "core/networking/rest_client_http.h"
