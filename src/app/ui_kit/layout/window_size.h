#pragma once

#include <QString>
#include <limits>

class QWidget;

// The five width bands of a window or of the space a parent gives.
enum class WindowSize { compact, medium, expanded, large, extraLarge };

double minWidthOf(WindowSize size);
double maxWidthOf(WindowSize size);  // infinity for extraLarge
QString windowSizeName(WindowSize size);

// The first band whose maximum the width does not exceed; a fractional width between two
// bands (839.5) belongs to the lower one; infinity and NaN are extraLarge.
WindowSize windowSizeOf(double width);

// The logical width of the window that holds the widget (the widget's own when it is one).
double windowWidthOf(const QWidget* widget);
// The band of the window that holds the widget.
WindowSize windowSizeOf(const QWidget* widget);

inline constexpr double kUnboundedWidth = std::numeric_limits<double>::infinity();
