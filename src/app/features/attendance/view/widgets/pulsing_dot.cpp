/*
 * Turns a diameter and a colour function into an AppDot whose pulse spans the full opacity range;
 * the given parent owns the returned dot.
 */
#include "features/attendance/view/widgets/pulsing_dot.h"

namespace pulsing_dot {

AppDot* make(double diameter, AppDot::ColorFn color, QWidget* parent) {
    AppDot::Options options;
    options.diameter = diameter;
    options.color = std::move(color);
    AppDot::Pulse pulse;
    pulse.halfPeriod = kHalfPeriod;
    pulse.opacityFrom = 0;
    pulse.opacityTo = 1;
    options.pulse = pulse;
    return new AppDot(std::move(options), parent);
}

}  // namespace pulsing_dot
