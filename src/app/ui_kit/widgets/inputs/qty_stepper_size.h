/*
 * Gives each stepper size its fixed button, icon, field, gap and corner measures, usable in
 * constant expressions.
 */
#pragma once

// The quantity stepper's sizes.
enum class QtyStepperSize { xs, sm, md, lg };

struct QtyStepperMetrics {
    double buttonSide;
    double iconSize;
    double fieldWidth;
    double gap;
    double buttonRadius;
};

constexpr QtyStepperMetrics qtyStepperMetrics(QtyStepperSize size) {
    switch (size) {
        case QtyStepperSize::xs: return {23, 13, 25, 16, 8};
        case QtyStepperSize::sm: return {32, 16, 40, 4, 12};
        case QtyStepperSize::md: return {40, 20, 48, 4, 12};
        case QtyStepperSize::lg: return {48, 24, 56, 8, 12};
    }
    // Reached only by a value outside the enumerators; it repeats the sm row.
    return {32, 16, 40, 4, 12};
}
