#pragma once

#include "ui_kit/widgets/display/kit_glyph.h"

// The admin screens' glyphs are the kit's.
using AdminIcon = KitGlyph;
