#pragma once

#include <QJsonValue>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

class RestClientException;

// A failure of the HTTP client, by kind; the REST client turns it into a REST exception.
class HttpClientError : public std::exception {
public:
    enum class Kind { connectionTimeout, sendTimeout, receiveTimeout, badCertificate, badResponse, cancel,
                      connectionError, redirectRefused, unknown };

    HttpClientError(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    // Set on a bad response: the status and the decoded answer (JSON, or the text of a non-JSON body).
    std::optional<int> statusCode;
    QJsonValue data;
    bool dataIsJson = false;
    // The REST exception a response handler attached (the 401 case).
    std::shared_ptr<const RestClientException> cause;
    QString uri;

    // "HttpClientError(kind: …, status: …, uri: …): message". Never holds headers or bodies.
    QString describe() const;
    const char* what() const noexcept override;

private:
    Kind kind_;
    QString message_;
    mutable QByteArray what_;
};

QString describe(HttpClientError::Kind kind);
