#pragma once

// The edge a side sheet is attached to, in reading direction.
enum class SideSheetSide { start, end };
