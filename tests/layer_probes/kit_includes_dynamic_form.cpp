// Must not build: the UI kit sits below the filter forms.
#include "core/dynamic_form/models/filter_values.h"
