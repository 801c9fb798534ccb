/*
 * Points the update checker at the feed, runs a first check at launch and then turns on scheduled
 * checks. Failures from the launch check, scheduled checks and checkForUpdate() meet in report(),
 * which adds context and calls the optional reporter. The checker is not owned and may vanish
 * during an await, so it is held weakly and tested again before further use. The helper itself
 * must live until init() has completed.
 */
#include "core/services/update/launch_update_helper.h"

#include "core/env/env.h"
#include "core/services/error_tracking/error_tracking_setup.h"
#include "core/helpers/detached.h"

namespace {
constexpr auto reporterLinkName = "launchUpdateReporter";
}  // namespace

// Joined as plain text: no slash is added between host and path.
QUrl LaunchUpdateHelper::defaultFeedUrl() { return QUrl(Env::central_host() + QLatin1StringView(feedPath)); }

UpdateFailureReporter LaunchUpdateHelper::sentryReporter(SentryClient& sentry) {
    QPointer<SentryClient> client(&sentry);
    return [client](const UpdateCheckError& error, const QJsonObject& context) {
        if (!client) return;
        SentryScope scope;
        scope.contexts.insert(QLatin1StringView(contextName), context);
        detached([](QPointer<SentryClient> client, SentryException exception, SentryScope scope) -> QCoro::Task<> {
            if (client) co_await client->captureException(std::move(exception), std::move(scope));
        }(client, SentryException{QStringLiteral("UpdateCheckError"), error.message(), error.trace()}, std::move(scope)));
    };
}

LaunchUpdateHelper::LaunchUpdateHelper(UpdateChecker& checker, QUrl feedUrl, UpdateFailureReporter reporter)
    : checker_(&checker), feedUrl_(std::move(feedUrl)), reporter_(std::move(reporter)) {}

QCoro::Task<> LaunchUpdateHelper::init() { co_await launchUpdaterMac(); }

QCoro::Task<> LaunchUpdateHelper::launchUpdaterMac() {
    QPointer<UpdateChecker> checker = checker_;
    if (!checker) co_return;
    co_await checker->setFeedUrl(feedUrl_);
    if (!checker) co_return;

    // Scheduled checks report their failures the same way; a later launch replaces the link.
    delete checker->findChild<QObject*>(QLatin1StringView(reporterLinkName), Qt::FindDirectChildrenOnly);
    // This object is the context of the connection, so deleting it cuts the old link and a
    // repeated launch does not report one failure twice. As a child of the checker it goes away
    // with it.
    auto* link = new QObject(checker);
    link->setObjectName(QLatin1StringView(reporterLinkName));
    // The lambda holds a copy of the helper, because a scheduled check can fail long after this
    // one is gone.
    QObject::connect(checker, &UpdateChecker::scheduledCheckFailed, link,
                     [self = *this](const QString& error, const QString& trace) {
                         self.report(UpdateCheckError(error, trace));
                     });

    // An UpdateCheckError ends here so that a failed first check does not keep the schedule from
    // being set.
    try {
        co_await checker->checkForUpdates();
    } catch (const UpdateCheckError& e) {
        report(e);
    }
    if (!checker) co_return;
    co_await checker->setScheduledCheckInterval(checkInterval);
}

QCoro::Task<std::expected<UpdateCheckResult, QString>> LaunchUpdateHelper::checkForUpdate() {
    QPointer<UpdateChecker> checker = checker_;
    if (!checker) co_return std::unexpected(QStringLiteral("The update checker is gone"));
    // A feed address already set on the checker is kept.
    if (checker->feedUrl().isEmpty()) co_await checker->setFeedUrl(feedUrl_);
    try {
        // Awaited inside the try block, so a failure during the check is caught here; it is both
        // reported and returned as text.
        co_return co_await checker->checkForUpdates();
    } catch (const UpdateCheckError& e) {
        report(e);
        co_return std::unexpected(e.message());
    }
}

QJsonObject LaunchUpdateHelper::contextOf(const UpdateCheckError& error) const {
    return QJsonObject{{QStringLiteral("feedURL"), feedUrl_.toString()},
                       {QStringLiteral("environment"), errorTrackingEnvironment},
                       {QStringLiteral("trace"), error.trace()}};
}

void LaunchUpdateHelper::report(const UpdateCheckError& error) const {
    if (reporter_) reporter_(error, contextOf(error));
}
