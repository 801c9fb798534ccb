// Must not build: a feature sees the api/ folder only of the features it names.
#include "features/point_of_sale/api/camera_scanner_factory.h"
