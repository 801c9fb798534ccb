/*
 * Decides whether a report may go out, using the time its signature was last allowed and the times
 * of recent reports. Both overloads share this state, so one limiter needs a single time base.
 */
#include "core/services/error_tracking/sentry_rate_limiter.h"

bool SentryRateLimiter::allow(const QString& signature, Micros now) {
    const auto last = lastAllowed_.constFind(signature);
    // A signature allowed at 0 s is refused at 29 s and allowed again at 30 s. Refusals record
    // nothing, so repeats don't extend the wait.
    if (last != lastAllowed_.constEnd() && now - *last < signatureWindow) return false;

    // Expired times must go before the count, or old reports would use up the limit.
    std::erase_if(allowedTimes_, [now](Micros time) { return now - time >= rollingWindow; });
    if (static_cast<int>(allowedTimes_.size()) >= maxReportsPerWindow) return false;

    allowedTimes_.push_back(now);
    lastAllowed_.insert(signature, now);

    if (lastAllowed_.size() > pruneAboveSignatures) {
        // Entries this old can no longer refuse anything, so removing them changes no decision.
        lastAllowed_.removeIf([now](QHash<QString, Micros>::iterator entry) { return now - entry.value() >= signatureWindow; });
    }
    return true;
}

bool SentryRateLimiter::allow(const QString& signature, const QDateTime& now) {
    return allow(signature, Micros(now.toMSecsSinceEpoch() * 1000));
}
