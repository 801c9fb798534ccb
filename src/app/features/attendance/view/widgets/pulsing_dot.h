#pragma once

#include "ui_kit/widgets/display/app_dot.h"

// The dot that marks something live in the employee view (the running shift, the QR card, today
// in the calendar): its opacity runs from 0 to 1 in 1.9 s and back, for as long as it is shown;
// under reduce motion it stays fully opaque.
namespace pulsing_dot {

inline constexpr std::chrono::milliseconds kHalfPeriod{1900};

AppDot* make(double diameter, AppDot::ColorFn color, QWidget* parent);

}  // namespace pulsing_dot
