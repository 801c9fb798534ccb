/*
 * Defines the registry object that registerClock() and its siblings use by default.
 */
#include "core/helpers/service_locator.h"

ServiceLocator sl;
