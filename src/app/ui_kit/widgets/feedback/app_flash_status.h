#pragma once

// The kind of a flash message, which picks its accent colour and icon.
enum class AppFlashStatus { error, warning, success, info, neutral };
// Icon beside the heading (body below) or icon on top.
enum class AppFlashLayout { inlined, stacked };
