// Must not build: admin uses location, so location cannot see admin's api/ folder.
#include "features/admin/api/admin_session_bloc.h"
