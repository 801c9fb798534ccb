/*
 * Holds the conversion of events, their exceptions and breadcrumbs into the JSON the service
 * reads. Event conversion calls the exception and breadcrumb conversions for its lists, and
 * optional parts that are absent are left out rather than written empty. Times are written in UTC
 * with milliseconds. The response status is stored as a plain context entry, which one method
 * writes and another reads back.
 */
#include "core/services/error_tracking/sentry_event.h"

#include <QJsonArray>

QString sentryLevelName(SentryLevel level) {
    switch (level) {
    case SentryLevel::debug: return QStringLiteral("debug");
    case SentryLevel::info: return QStringLiteral("info");
    case SentryLevel::warning: return QStringLiteral("warning");
    case SentryLevel::error: return QStringLiteral("error");
    case SentryLevel::fatal: return QStringLiteral("fatal");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new level is missing.
    return QStringLiteral("error");
}

SentryScope& SentryScope::withResponseStatus(int statusCode) {
    // Creates the "response" context when there is none, and otherwise replaces just its status
    // and keeps the other entries.
    contexts[QStringLiteral("response")].insert(QStringLiteral("status_code"), statusCode);
    return *this;
}

// Gives nothing when the context, the entry or a numeric value is missing, so callers can tell "no
// status" from a status of 0.
std::optional<int> SentryEvent::responseStatusCode() const {
    const auto response = contexts.constFind(QStringLiteral("response"));
    if (response == contexts.constEnd()) return std::nullopt;
    const QJsonValue code = response->value(QStringLiteral("status_code"));
    // JSON numbers are all of the double kind in Qt, whole ones included; a status stored as the
    // text "500" is not accepted.
    if (!code.isDouble()) return std::nullopt;
    return code.toInt();
}

namespace {

// Sentry wants frames outermost first; our traces list the innermost first.
QJsonObject stackTraceJson(const QString& trace) {
    QJsonArray frames;
    const QStringList lines = trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walking backwards turns the lines "inner", "outer" into the frames "outer", "inner". Each
    // whole line becomes the function name, as the text is not parsed further.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        frames.append(QJsonObject{{QStringLiteral("function"), line->trimmed()}});
    }
    return QJsonObject{{QStringLiteral("frames"), frames}};
}

QJsonObject exceptionJson(const SentryException& exception) {
    QJsonObject json{{QStringLiteral("type"), exception.type}};
    // An empty value is still written; only an unset one is left out.
    if (exception.value) json.insert(QStringLiteral("value"), *exception.value);
    // A blank trace would give an empty frame list, so the key is omitted.
    if (exception.stackTrace && !exception.stackTrace->trimmed().isEmpty()) {
        json.insert(QStringLiteral("stacktrace"), stackTraceJson(*exception.stackTrace));
    }
    return json;
}

}  // namespace

QJsonObject SentryBreadcrumb::toJson() const {
    QJsonObject json{
        {QStringLiteral("timestamp"), timestamp.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("type"), type},
        {QStringLiteral("level"), sentryLevelName(level)},
    };
    // The time, type and level above are written for every breadcrumb; the fields from here on
    // appear only when filled.
    if (!category.isEmpty()) json.insert(QStringLiteral("category"), category);
    if (!message.isEmpty()) json.insert(QStringLiteral("message"), message);
    if (!data.isEmpty()) json.insert(QStringLiteral("data"), data);
    return json;
}

QJsonObject SentryEvent::toJson() const {
    QJsonObject json{
        {QStringLiteral("event_id"), eventId},
        {QStringLiteral("timestamp"), timestamp.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("platform"), QStringLiteral("native")},
        {QStringLiteral("level"), sentryLevelName(level)},
        {QStringLiteral("environment"), environment},
    };
    if (!release.isEmpty()) json.insert(QStringLiteral("release"), release);
    // The test is for presence, so a message that is set but empty is still sent.
    if (message) json.insert(QStringLiteral("message"), QJsonObject{{QStringLiteral("formatted"), *message}});
    if (!exceptions.empty()) {
        QJsonArray values;
        for (const auto& exception : exceptions) values.append(exceptionJson(exception));
        // Exceptions, like breadcrumbs below, are wrapped in an object with a "values" list, the
        // shape the event format uses.
        json.insert(QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), values}});
    }
    if (!contexts.isEmpty()) {
        QJsonObject contextsJson;
        for (auto it = contexts.cbegin(); it != contexts.cend(); ++it) contextsJson.insert(it.key(), it.value());
        json.insert(QStringLiteral("contexts"), contextsJson);
    }
    if (!breadcrumbs.empty()) {
        QJsonArray values;
        for (const auto& breadcrumb : breadcrumbs) values.append(breadcrumb.toJson());
        json.insert(QStringLiteral("breadcrumbs"), QJsonObject{{QStringLiteral("values"), values}});
    }
    return json;
}
