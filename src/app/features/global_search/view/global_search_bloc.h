#pragma once

#include "features/global_search/view/state/global_search_bloc.h"
