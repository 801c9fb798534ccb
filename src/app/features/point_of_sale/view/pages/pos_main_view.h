#pragma once

// What the shell's main pane shows.
enum class PosMainView { catalog, scanner };
