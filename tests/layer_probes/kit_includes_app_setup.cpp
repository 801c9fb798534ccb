// Must not build: the UI kit sits below app setup.
#include "app_setup/settings/settings_scope.h"
