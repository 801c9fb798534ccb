#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/helpers/clock.h"
#include "core/services/update/appcast.h"

// The outcome of one check: whether the feed announces a version newer than the running one.
struct UpdateCheckResult {
    QString currentVersion;
    std::optional<AppcastItem> newest;  // the feed's newest release, newer or not
    bool updateAvailable = false;
};

// A check that could not read the feed. `trace` lists the steps it went through.
class UpdateCheckError : public std::runtime_error {
public:
    UpdateCheckError(const QString& message, QString trace)
        : std::runtime_error(message.toStdString()), trace_(std::move(trace)) {}
    QString message() const { return QString::fromStdString(what()); }
    const QString& trace() const { return trace_; }

private:
    QString trace_;
};

// Reads the appcast feed and tells whether a newer version exists. It never downloads or
// runs anything the feed points to. Scheduled checks run on the clock.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // Makes the network access the checks go through (the program's transport); without it, a
    // plain one.
    using NetworkFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;

    UpdateChecker(QString currentVersion, Clock& clock, NetworkFactory network = {}, QObject* parent = nullptr);
    ~UpdateChecker() override;

    QCoro::Task<> setFeedUrl(QUrl url);
    QUrl feedUrl() const { return feedUrl_; }
    QString currentVersion() const { return currentVersion_; }

    // Fetches and reads the feed now; throws UpdateCheckError when it cannot.
    QCoro::Task<UpdateCheckResult> checkForUpdates();

    // Checks again every `interval` from now on (a zero interval stops it).
    QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval);
    std::chrono::seconds scheduledCheckInterval() const { return interval_; }

    std::optional<UpdateCheckResult> lastResult() const { return lastResult_; }

Q_SIGNALS:
    // After every successful check.
    void checked(const UpdateCheckResult& result);
    // A scheduled check that failed (checks asked for directly throw instead).
    void scheduledCheckFailed(const QString& error, const QString& trace);

private:
    QCoro::Task<> runScheduledCheck();

    QString currentVersion_;
    Clock& clock_;
    QUrl feedUrl_;
    std::chrono::seconds interval_{0};
    std::unique_ptr<ClockTimer> schedule_;
    NetworkFactory makeNetwork_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::optional<UpdateCheckResult> lastResult_;
};
