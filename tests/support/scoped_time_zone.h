#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace test_support {

// Runs the code in its scope in the named zone ("Asia/Riyadh", "America/New_York"); the zone the
// run was started in comes back at its end.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : before_(qgetenv("TZ")), hadZone_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone_) qputenv("TZ", before_);
        else qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray before_;
    bool hadZone_;
};

// The zones every date test runs in: the stores' zone and one west of UTC.
inline constexpr const char* bothSidesOfUtc[] = {"Asia/Riyadh", "America/New_York"};

}  // namespace test_support
