#pragma once

// Which logo the wide bar's identity shows: the product's or the active tenant's.
enum class WideAppBarLogoVariant { vanto, tenant };
