#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The parts of a Sentry DSN "<scheme>://<key>[:<secret>]@<host>[:<port>][/<path>]/<project>".
// The key and secret are credentials: never log a DSN or its parts.
struct SentryDsn {
    QString scheme;     // "https" (or "http", for a local endpoint)
    QString publicKey;
    QString secretKey;  // legacy DSNs only; usually empty
    QString host;
    int port = -1;      // -1: the scheme's default
    QString pathPrefix; // "" or "/some/path" before the project
    QString projectId;

    // The parsed DSN, or nothing when the text is not a valid DSN.
    static std::optional<SentryDsn> parse(const QString& text);

    // "<scheme>://<host>[:<port>][<path>]/api/<project>/envelope/"
    QUrl envelopeUrl() const;
    // The value of the "X-Sentry-Auth" header.
    QByteArray authHeader(const QString& clientName) const;
};
