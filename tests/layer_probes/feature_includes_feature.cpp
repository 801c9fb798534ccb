// Must not build: a feature sees only the api/ folder of another feature.
#include "features/location/view/setup_page.h"
