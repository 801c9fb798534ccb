#pragma once

#include <QString>

// The small enumerations the kit's display widgets take. Each prints as its type name, a point
// and the value name ("VantoBadgeTone.primary").
enum class VantoBadgeTone { primary, secondary, tertiary, success, warning, danger, neutral };
enum class VantoBadgeSize { sm, md };
enum class AppTextLinkSize { small, medium, large };
enum class AppTextLinkWeight { tight, thick };
enum class VantoBannerTone { error, warning, info };

QString describe(VantoBadgeTone value);
QString describe(VantoBadgeSize value);
QString describe(AppTextLinkSize value);
QString describe(AppTextLinkWeight value);
QString describe(VantoBannerTone value);
