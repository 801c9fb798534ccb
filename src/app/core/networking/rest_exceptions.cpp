/*
 * Converts HTTP client errors into REST exceptions and builds the texts that both families show.
 * toRestException picks the exception from the error's kind and asks customBackendMessage for the
 * wording when the server sent a JSON object. The describe() methods compose the text, and what()
 * stores it in the exception on first use.
 */
#include "core/networking/rest_exceptions.h"

#include "core/helpers/json_read.h"

namespace {
// The error body's keys only: a server body may echo a password or carry a token, and these
// texts go to logs and error reports.
QString jsonText(const std::optional<QJsonObject>& error) {
    if (!error) return QStringLiteral("null");
    // QJsonObject iterates in key order, so {"token":"x","message":"y"} becomes {message: …,
    // token: …}. An empty object gives {}, and a missing one gives null.
    QStringList keys;
    for (auto it = error->constBegin(); it != error->constEnd(); ++it) keys << it.key() + QStringLiteral(": …");
    return u'{' + keys.join(QStringLiteral(", ")) + u'}';
}
}  // namespace

QString describe(HttpClientError::Kind kind) {
    using K = HttpClientError::Kind;
    // There is no default case, so compilers can warn when a new kind has no text. The empty
    // string below is only for a value outside the enum.
    switch (kind) {
        case K::connectionTimeout: return QStringLiteral("connectionTimeout");
        case K::sendTimeout: return QStringLiteral("sendTimeout");
        case K::receiveTimeout: return QStringLiteral("receiveTimeout");
        case K::badCertificate: return QStringLiteral("badCertificate");
        case K::badResponse: return QStringLiteral("badResponse");
        case K::cancel: return QStringLiteral("cancel");
        case K::connectionError: return QStringLiteral("connectionError");
        case K::redirectRefused: return QStringLiteral("redirectRefused");
        case K::unknown: return QStringLiteral("unknown");
    }
    return {};
}

QString HttpClientError::describe() const {
    // The multi-argument arg() replaces all places in one pass, so a "%1" inside the uri or the
    // message is not expanded again.
    return QStringLiteral("HttpClientError(kind: %1, status: %2, uri: %3): %4")
        .arg(::describe(kind_), statusCode ? QString::number(*statusCode) : QStringLiteral("null"), uri, message_);
}

const char* HttpClientError::what() const noexcept {
    // The bytes must live in the object because the caller receives a bare pointer into them. Once
    // built, the text no longer follows changes to the fields.
    if (what_.isEmpty()) what_ = describe().toUtf8();
    return what_.constData();
}

QString RestClientException::describe() const {
    return QStringLiteral("RestClientException(message: %1,statusCode: %2,error: %3)")
        .arg(message.describe(), statusText(), jsonText(error));
}

const char* RestClientException::what() const noexcept {
    // describe() is virtual, so this one method yields the derived class's text.
    // UnauthorizedException has no override and shows the base form.
    if (what_.isEmpty()) what_ = describe().toUtf8();
    return what_.constData();
}

QString ServerException::describe() const {
    return QStringLiteral("ServerException(message: %1,statusCode: %2,cause: %3)")
        .arg(message.describe(), statusText(), cause.isEmpty() ? QStringLiteral("null") : cause);
}

QString CustomBackendException::describe() const {
    return QStringLiteral("CustomBackendException(message: %1,error: %2,statusCode: %3,)")
        .arg(message.describe(), jsonText(error), statusText());
}

QString WrongResponseTypeException::describe() const {
    return QStringLiteral("WrongResponseTypeException(message: %1,statusCode: %2,)").arg(message.describe(), statusText());
}

QString ClientException::describe() const {
    return QStringLiteral("ClientException(message: %1,statusCode: %2,cause: %3)")
        .arg(message.describe(), statusText(), cause.isEmpty() ? QStringLiteral("null") : cause);
}

// Accepts three shapes of "message": an object with one text per language, nothing at all, or a
// single value.
BilingualMessage customBackendMessage(const QJsonValue& m) {
    if (m.isObject()) {
        const QJsonObject o = m.toObject();
        // An entry that cannot be read becomes an empty text, so {"en":"No stock"} gives "No
        // stock" with an empty Arabic side.
        return {messageEntry(o, QStringLiteral("en")).value_or(QString()),
                messageEntry(o, QStringLiteral("ar")).value_or(QString())};
    }
    if (m.isUndefined() || m.isNull()) return {QStringLiteral("Unknown error"), QString()};
    const QString text = json_read::text(m);
    // A single value serves both languages: "Out of stock" becomes the English and the Arabic
    // text.
    return {text, text};
}

// Returns the exception instead of throwing it, so the caller decides when to raise it.
std::shared_ptr<const RestClientException> toRestException(const HttpClientError& e) {
    using K = HttpClientError::Kind;
    const BilingualMessage internet = getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE);
    const BilingualMessage server = getFailure(FailureStrings::SERVER_ERROR);
    switch (e.kind()) {
        case K::badResponse:
            // Only a JSON object counts as the server's own error. An array or a non-JSON body
            // falls to the ServerException below, which keeps the status code but uses the general
            // server text.
            if (e.dataIsJson && e.data.isObject()) {
                const QJsonObject body = e.data.toObject();
                return std::make_shared<CustomBackendException>(customBackendMessage(body.value(QStringLiteral("message"))),
                                                                e.statusCode, body);
            }
            return std::make_shared<ServerException>(server, e.statusCode, e.describe());
        // These two share the server text, and no status code is passed on.
        case K::badCertificate:
        case K::cancel: return std::make_shared<ServerException>(server, std::nullopt, e.describe());
        case K::redirectRefused: return std::make_shared<ServerException>(kRedirectRefused, e.statusCode, e.describe());
        // Timeouts, connection errors and unknown errors are all shown to the user as an internet
        // problem; the precise kind survives only in the cause text.
        case K::connectionTimeout:
        case K::sendTimeout:
        case K::receiveTimeout:
        case K::connectionError:
        case K::unknown: return std::make_shared<ServerException>(internet, std::nullopt, e.describe());
    }
    // Reached only for a kind outside the enum, which is handled like unknown.
    return std::make_shared<ServerException>(internet, std::nullopt, e.describe());
}
