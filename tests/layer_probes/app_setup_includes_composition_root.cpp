// Must not build: app setup sits below the composition root.
#include "injection_container/injection_container.h"
