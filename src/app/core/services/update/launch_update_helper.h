#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QUrl>
#include <chrono>
#include <expected>
#include <functional>

#include "core/services/error_tracking/sentry_client.h"
#include "core/services/update/update_checker.h"

// Hands a failed update check to error tracking, with its context.
using UpdateFailureReporter = std::function<void(const UpdateCheckError& error, const QJsonObject& context)>;

// Points the update checker at our feed, checks once at launch and then every hour.
// Failed checks go to error tracking under the contextName context, never to the log.
class LaunchUpdateHelper {
public:
    static constexpr auto feedPath = "/macos/update.xml";
    static constexpr auto contextName = "mac_updater";
    static constexpr std::chrono::seconds checkInterval{3600};

    // Env::central_host() followed by the feed path.
    static QUrl defaultFeedUrl();
    // Captures the failure as an exception through the run's Sentry client, while it lives.
    static UpdateFailureReporter sentryReporter(SentryClient& client);

    // Without a reporter, failures are only returned.
    explicit LaunchUpdateHelper(UpdateChecker& checker, QUrl feedUrl = defaultFeedUrl(),
                                UpdateFailureReporter reporter = {});

    // Sets the feed, checks now, then schedules the hourly checks.
    QCoro::Task<> init();
    // A check asked for from the menu; a failure is reported as well as returned.
    QCoro::Task<std::expected<UpdateCheckResult, QString>> checkForUpdate();

    // The context a failure is reported with.
    QJsonObject contextOf(const UpdateCheckError& error) const;

private:
    QCoro::Task<> launchUpdaterMac();
    void report(const UpdateCheckError& error) const;

    QPointer<UpdateChecker> checker_;
    QUrl feedUrl_;
    UpdateFailureReporter reporter_;
};
