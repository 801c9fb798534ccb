/*
 * Turns a fractional size into a fixed whole-pixel box along one axis, rounding halves away from
 * zero.
 */
#include "ui_kit/layout/spacers.h"

#include <cmath>

MaterialSpacer::MaterialSpacer(double size, QWidget* parent) : QWidget(parent) {
    setFixedSize(static_cast<int>(std::lround(size)), 0);
}

VerticalSpacer::VerticalSpacer(double size, QWidget* parent) : QWidget(parent) {
    setFixedSize(0, static_cast<int>(std::lround(size)));
}
