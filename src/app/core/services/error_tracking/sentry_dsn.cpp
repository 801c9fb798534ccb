/*
 * Splits a DSN text into its parts and builds from them the address and the header that a report
 * needs. Parsing is the gate: it yields either a full set of parts or nothing, and the two
 * builders do no checks of their own.
 */
#include "core/services/error_tracking/sentry_dsn.h"

std::optional<SentryDsn> SentryDsn::parse(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;

    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    if (url.userName().isEmpty() || url.host().isEmpty()) return std::nullopt;
    // A DSN ends with its project, so a query or fragment marks the text as something else.
    if (url.hasQuery() || url.hasFragment()) return std::nullopt;

    // Trailing slashes are dropped first, so that the last segment is the project. "/a/b/42/"
    // becomes "/a/b/42", giving the prefix "/a/b" and the project "42"; "/42" gives an empty
    // prefix, and a bare "/" ends up empty and is refused.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    const QString project = path.mid(slash + 1);
    if (project.isEmpty()) return std::nullopt;

    return SentryDsn{
        .scheme = scheme,
        .publicKey = url.userName(),
        .secretKey = url.password(),
        .host = url.host(),
        .port = url.port(),
        .pathPrefix = path.left(slash),
        .projectId = project,
    };
}

QUrl SentryDsn::envelopeUrl() const {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    // QUrl reports -1 when the text names no port; leaving it unset keeps the scheme's default.
    if (port >= 0) url.setPort(port);
    url.setPath(pathPrefix + QStringLiteral("/api/") + projectId + QStringLiteral("/envelope/"));
    return url;
}

QByteArray SentryDsn::authHeader(const QString& clientName) const {
    QString value = QStringLiteral("Sentry sentry_version=7, sentry_client=%1, sentry_key=%2").arg(clientName, publicKey);
    if (!secretKey.isEmpty()) value += QStringLiteral(", sentry_secret=") + secretKey;
    return value.toUtf8();
}
