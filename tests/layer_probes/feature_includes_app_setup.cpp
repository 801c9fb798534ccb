// Must not build: the features sit below app setup.
#include "app_setup/app/material_context.h"
