/*
 * Collects phase durations in a list, in the order they were first recorded, and renders them as
 * lines for the logger below a total that comes from a timer of its own, not from adding up the
 * phases.
 */
#include "app_setup/app/boot_report.h"

#include "core/services/logging/logger_logging.h"

void BootReport::start() {
    started_ = QDateTime::currentDateTime();
    sinceStart_.start();
}

void BootReport::record(const QString& name, Duration duration) {
    for (auto& [phaseName, phaseDuration] : phases_) {
        if (phaseName == name) {
            phaseDuration = duration;
            return;
        }
    }
    phases_.emplace_back(name, duration);
}

BootReport::Duration BootReport::total() const {
    // The timer has no valid reading until start() has run, so it must not be asked before then.
    if (!started_) return Duration::zero();
    return elapsed(sinceStart_);
}

std::optional<BootReport::Duration> BootReport::durationOf(const QString& name) const {
    for (const auto& [phaseName, duration] : phases_)
        if (phaseName == name) return duration;
    return std::nullopt;
}

QString BootReport::phaseLine(const QString& name, Duration duration) {
    // The name is padded to 28 characters and the integer division drops the fraction, so 1999
    // microseconds read as 1ms. A longer name is kept whole and pushes its number to the right.
    return QStringLiteral("  \u2022 ") + name.leftJustified(28, QLatin1Char(' ')) + QLatin1Char(' ') +
           QString::number(duration.count() / 1000) + QStringLiteral("ms");
}

QStringList BootReport::lines() const {
    QStringList lines{QStringLiteral("Boot complete in ") + QString::number(total().count() / 1000) +
                      QStringLiteral("ms")};
    for (const auto& [name, duration] : phases_) lines << phaseLine(name, duration);
    return lines;
}

void BootReport::log(Logger& logger) const {
    for (const QString& line : lines()) logger.info(line);
}
