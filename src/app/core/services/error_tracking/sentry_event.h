#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

enum class SentryLevel { debug, info, warning, error, fatal };

QString sentryLevelName(SentryLevel level);

// One exception of an event.
struct SentryException {
    QString type = {};
    std::optional<QString> value = {};
    std::optional<QString> stackTrace = {};  // the trace's text, one frame a line, innermost first
};

// Extra data attached to one capture: named contexts such as "response" or "mac_updater".
struct SentryScope {
    QMap<QString, QJsonObject> contexts;

    // Adds the "response" context with its "status_code".
    SentryScope& withResponseStatus(int statusCode);
};

// A trail entry of what happened before an event (an HTTP exchange, ...).
struct SentryBreadcrumb {
    QDateTime timestamp = {};
    QString type = QStringLiteral("default");
    QString category = {};
    QString message = {};
    SentryLevel level = SentryLevel::info;
    QJsonObject data = {};

    QJsonObject toJson() const;
};

// An event on its way to the error-tracking service.
struct SentryEvent {
    QString eventId;  // 32 lower-case hex digits
    QDateTime timestamp;
    SentryLevel level = SentryLevel::error;
    QString environment;
    QString release;
    std::optional<QString> message;  // the formatted message
    std::vector<SentryException> exceptions;
    QMap<QString, QJsonObject> contexts;
    std::vector<SentryBreadcrumb> breadcrumbs;  // oldest first

    // The "status_code" of the "response" context, when present.
    std::optional<int> responseStatusCode() const;

    QJsonObject toJson() const;
};
