#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/services/error_tracking/sentry_dsn.h"
#include "core/services/error_tracking/sentry_event.h"

class Clock;

// Sees every event before it is sent; returns the event to send, or nothing to drop it.
using SentryBeforeSend = std::function<std::optional<SentryEvent>(SentryEvent)>;

struct SentryOptions {
    QString dsn;  // a credential: never logged
    QString environment;
    double tracesSampleRate = 0.2;  // kept with the options; this client sends no traces
    SentryBeforeSend beforeSend;
};

enum class SentryInitResult { enabled, disabledNoDsn, disabledMalformedDsn };

// Our small Sentry client: events as envelopes, posted to the DSN's project over HTTP.
// The run has one, made by the registry; each init replaces the options (and hook) of the one before.
class SentryClient : public QObject {
    Q_OBJECT
public:
    static constexpr auto clientName = "vanto.sentry/1.0";

    // `clock` stamps the events and breadcrumbs; it outlives the client.
    // `network` is the access the reports go through (the program's transport); without it, a
    // plain one of the client's own.
    explicit SentryClient(Clock& clock, std::unique_ptr<QNetworkAccessManager> network = nullptr,
                          QObject* parent = nullptr);
    ~SentryClient() override;

    // Takes the options of the newest init; an empty or malformed DSN leaves the client disabled.
    SentryInitResult init(SentryOptions options);
    // Disables the client; with a generation, only when no later init replaced that one.
    void close();
    void close(quint64 generation);

    bool isEnabled() const { return dsn_.has_value(); }
    // Counts the inits, so an owner can tell whether its options are still the current ones.
    quint64 generation() const { return generation_; }
    QString environment() const { return options_.environment; }
    double tracesSampleRate() const { return options_.tracesSampleRate; }

    // Each capture resolves to the event id once the service accepted the event, or to an
    // empty text when the client is disabled, the hook dropped the event or sending failed.
    QCoro::Task<QString> captureMessage(QString message, SentryLevel level = SentryLevel::info, SentryScope scope = {});
    QCoro::Task<QString> captureException(SentryException exception, SentryScope scope = {});
    QCoro::Task<QString> captureEvent(SentryEvent event);

    // Keeps the newest breadcrumbs (stamped now when they carry no time); each captured event
    // takes the trail as it stands.
    void addBreadcrumb(SentryBreadcrumb breadcrumb);
    const std::deque<SentryBreadcrumb>& breadcrumbs() const { return breadcrumbs_; }

    // Captures started and not yet answered.
    int pendingCount() const { return pending_; }

    static constexpr int maxBreadcrumbs = 100;

private:
    SentryEvent completed(SentryEvent event) const;
    QByteArray envelopeOf(const SentryEvent& event) const;

    Clock& clock_;
    SentryOptions options_;
    std::optional<SentryDsn> dsn_;
    quint64 generation_ = 0;
    int pending_ = 0;
    std::deque<SentryBreadcrumb> breadcrumbs_;
    QNetworkAccessManager* network_ = nullptr;
};
