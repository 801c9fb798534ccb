#pragma once

#include <QString>

// Money rounding, in one place: to a number of decimals, ties away from zero, as the amount is
// written in decimal (1.005 rounds to 1.01, -2.5 to -3 with no decimals).
namespace money {

double round(double amount, int decimals = 2);
// The rounded amount with exactly `decimals` digits after the point ("12.50"); never "-0.00".
QString text(double amount, int decimals = 2);

}  // namespace money
