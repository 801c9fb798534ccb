#pragma once

#include "features/landing/view/state/landing_bloc.h"
