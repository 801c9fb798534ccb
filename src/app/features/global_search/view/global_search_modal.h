#pragma once

#include "features/global_search/view/widgets/global_search_modal.h"
