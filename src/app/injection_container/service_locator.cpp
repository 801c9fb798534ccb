#include "injection_container/service_locator.h"

ServiceLocator sl;
