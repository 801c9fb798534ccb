// Must not build: the database sits below the session.
#include "core/app_session/application/app_session_bloc.h"
