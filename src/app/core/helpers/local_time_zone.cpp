/*
 * Sets TZ to the system's zone file; a TZ already set, even empty, stays.
 */
#include "core/helpers/local_time_zone.h"

#include <QFile>
#include <QtGlobal>
#include <ctime>

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime"))) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
