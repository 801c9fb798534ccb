/*
 * Turns a date mode into text, with anything but single reading as range.
 */
#include "ui_kit/widgets/pickers/app_date_mode.h"

QString toString(AppDateMode mode) {
    return mode == AppDateMode::single ? QStringLiteral("AppDateMode.single") : QStringLiteral("AppDateMode.range");
}
