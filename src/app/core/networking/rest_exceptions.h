#pragma once

#include <QJsonObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "core/helpers/failure.h"
#include "core/networking/bilingual_message.h"
#include "core/networking/http_client_error.h"

// The REST layer's failures; each carries a bilingual message. raise() rethrows the exact type
// and clone() copies it, so a Failure can keep one.
class RestClientException : public std::exception, public FailureCause {
public:
    RestClientException(BilingualMessage message, std::optional<int> statusCode = {},
                        std::optional<QJsonObject> error = {})
        : message(std::move(message)), statusCode(statusCode), error(std::move(error)) {}

    BilingualMessage message;
    std::optional<int> statusCode;
    std::optional<QJsonObject> error;

    QString describe() const override;
    virtual std::shared_ptr<const RestClientException> clone() const { return std::make_shared<RestClientException>(*this); }
    [[noreturn]] virtual void raise() const { throw *this; }
    const char* what() const noexcept override;

protected:
    QString statusText() const { return statusCode ? QString::number(*statusCode) : QStringLiteral("null"); }

private:
    mutable QByteArray what_;
};

// A REST exception caused by an HTTP client error (kept as its text).
class RestClientExceptionWithCause : public RestClientException {
public:
    RestClientExceptionWithCause(BilingualMessage message, std::optional<int> statusCode, QString cause,
                                 std::optional<QJsonObject> error = {})
        : RestClientException(std::move(message), statusCode, std::move(error)), cause(std::move(cause)) {}
    QString cause;
};

// The transport failed, or the server answered without a usable error body.
class ServerException : public RestClientExceptionWithCause {
public:
    using RestClientExceptionWithCause::RestClientExceptionWithCause;
    QString describe() const override;
    std::shared_ptr<const RestClientException> clone() const override { return std::make_shared<ServerException>(*this); }
    [[noreturn]] void raise() const override { throw *this; }
};

// The server answered with an error status and a JSON body; the message comes from the body.
class CustomBackendException : public RestClientException {
public:
    using RestClientException::RestClientException;
    QString describe() const override;
    std::shared_ptr<const RestClientException> clone() const override {
        return std::make_shared<CustomBackendException>(*this);
    }
    [[noreturn]] void raise() const override { throw *this; }
};

// The server answered 401.
class UnauthorizedException : public RestClientException {
public:
    UnauthorizedException(BilingualMessage message, QJsonObject error)
        : RestClientException(std::move(message), 401, std::move(error)) {}
    std::shared_ptr<const RestClientException> clone() const override {
        return std::make_shared<UnauthorizedException>(*this);
    }
    [[noreturn]] void raise() const override { throw *this; }
};

// A repository met an error that is not a REST exception while it called or decoded.
class WrongResponseTypeException : public RestClientException {
public:
    using RestClientException::RestClientException;
    QString describe() const override;
    std::shared_ptr<const RestClientException> clone() const override {
        return std::make_shared<WrongResponseTypeException>(*this);
    }
    [[noreturn]] void raise() const override { throw *this; }
};

// A local failure reported in the same form (its cause kept as text; never a secret).
class ClientException : public RestClientException {
public:
    ClientException(BilingualMessage message, std::optional<int> statusCode = {}, QString cause = {})
        : RestClientException(std::move(message), statusCode), cause(std::move(cause)) {}
    QString cause;
    QString describe() const override;
    std::shared_ptr<const RestClientException> clone() const override { return std::make_shared<ClientException>(*this); }
    [[noreturn]] void raise() const override { throw *this; }
};

// The text of a redirect the HTTP client would not follow (to plain http, another scheme, or
// past the hop limit).
inline const BilingualMessage kRedirectRefused{
    QStringLiteral("The server redirected the request to an address that is not allowed; it was not followed."),
    QStringLiteral("أعاد الخادم توجيه الطلب إلى عنوان غير مسموح به، ولم تتم متابعته.")};

// The one conversion point from HTTP client errors to REST exceptions.
std::shared_ptr<const RestClientException> toRestException(const HttpClientError& error);

// The message of a CustomBackendException from the body's "message" value (undefined when missing).
BilingualMessage customBackendMessage(const QJsonValue& message);
