/*
 * Sends HTTP requests over Qt's network classes and gives back the answer or throws
 * HttpClientError. fetch runs the request hooks, awaits transfer, lets the interceptors judge the
 * answer and signals a breadcrumb before it returns or throws. transfer loops once per hop: it
 * sends, drains the reply into a ReceivedBody under two timers and a size limit, then follows a
 * redirect or decodes the answer. Timer and signal callbacks leave their findings in shared flags,
 * which the checks after the wait turn into one error.
 */
#include "core/networking/http_client.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <algorithm>
#include <vector>

namespace {

using Kind = HttpClientError::Kind;

// A scheme other than http and https gives -1, so two such addresses without a port still compare
// as equal in sameOrigin.
int defaultPort(const QUrl& url) { return url.scheme() == u"https" ? 443 : (url.scheme() == u"http" ? 80 : -1); }

// The body as bytes for a non-multipart request: JSON objects and values compact, none empty.
std::optional<QByteArray> bytesOf(const RequestBody& body) {
    if (const auto* object = std::get_if<QJsonObject>(&body)) return QJsonDocument(*object).toJson(QJsonDocument::Compact);
    if (const auto* ordered = std::get_if<OrderedJsonObject>(&body)) return ordered->toJson();
    if (const auto* value = std::get_if<QJsonValue>(&body)) {
        if (value->isArray()) return QJsonDocument(value->toArray()).toJson(QJsonDocument::Compact);
        if (value->isObject()) return QJsonDocument(value->toObject()).toJson(QJsonDocument::Compact);
        // QJsonDocument holds only an array or an object, so a scalar is wrapped in an array and
        // the brackets are cut off: the text a becomes ["a"] and then "a". A JSON null is
        // therefore sent as null, unlike a request without a body.
        const QByteArray wrapped = QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    return std::nullopt;
}

// The multipart form as QHttpMultiPart, made at send time; files are opened here.
QHttpMultiPart* multipartOf(const MultipartForm& form) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto disposition = [](const QString& name, const QString& fileName) {
        // A quote would end the quoted name early, so it is written as %22: a"b becomes
        // name="a%22b".
        QString text = QStringLiteral("form-data; name=\"%1\"").arg(QString(name).replace(u'"', QStringLiteral("%22")));
        // Only a null file name leaves the attribute out; an empty one is still written as
        // filename="".
        if (!fileName.isNull())
            text += QStringLiteral("; filename=\"%1\"").arg(QString(fileName).replace(u'"', QStringLiteral("%22")));
        return text;
    };
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition(name, QString()));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const MultipartFile& file : form.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition(file.field, file.fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
        // A file path wins over in-memory data when both are set.
        if (!file.filePath.isEmpty()) {
            // The multipart owns the opened file, so deleting it on a failure below also closes
            // the files opened before. The device must stay open until the upload ends, because Qt
            // reads from it while sending.
            auto* device = new QFile(file.filePath, multipart);
            if (!device->open(QIODevice::ReadOnly)) {
                delete multipart;
                throw HttpClientError(Kind::unknown, QStringLiteral("cannot read the file of field \"%1\"").arg(file.field));
            }
            part.setBodyDevice(device);
        } else {
            part.setBody(file.data);
        }
        multipart->append(part);
    }
    return multipart;
}

Kind kindOf(QNetworkReply::NetworkError error, bool timedOut) {
    // Checked first because the time-out aborts the reply, which Qt reports as
    // OperationCanceledError; without this it would come out as a cancel.
    if (timedOut) return Kind::receiveTimeout;
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError: return Kind::connectionError;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError: return Kind::connectionTimeout;
        case QNetworkReply::SslHandshakeFailedError: return Kind::badCertificate;
        case QNetworkReply::OperationCanceledError: return Kind::cancel;
        default: return Kind::unknown;
    }
}

// Moves what has arrived into the buffer, never past one byte over the limit.
// An answer as it arrives, kept in the pieces read: one buffer grown by appending would leave its
// outgrown copies in the heap, several times the answer.
class ReceivedBody {
public:
    // Reads what the reply holds, up to one byte past the limit.
    void drain(QNetworkReply& reply, qint64 limit) {
        // The extra byte is what shows that the limit was passed. With a limit of 10, 8 bytes held
        // and 5 waiting, 3 are read and the size becomes 11, which callers see as too large.
        const qint64 take = std::min(limit + 1 - size_, reply.bytesAvailable());
        if (take <= 0) return;
        QByteArray piece = reply.read(take);
        size_ += piece.size();
        pieces_.push_back(std::move(piece));
    }
    qint64 size() const { return size_; }
    void clear() {
        pieces_.clear();
        size_ = 0;
    }
    QByteArray whole() const {
        // A single piece is returned as it is, sharing its data instead of copying it.
        if (pieces_.size() == 1) return pieces_.front();
        QByteArray joined;
        joined.reserve(size_);
        for (const QByteArray& piece : pieces_) joined.append(piece);
        return joined;
    }

private:
    std::vector<QByteArray> pieces_;
    qint64 size_ = 0;
};

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

HttpClient::HttpClient(QNetworkAccessManager& network, Clock& clock, QObject* parent)
    : QObject(parent), network_(&network), clock_(clock) {}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    // Hooks run in the order of adding. A fetch already waiting works on its own copy of the list
    // and does not see a later addition.
    interceptors_.push_back(std::move(interceptor));
}

void HttpClient::runRequestInterceptors(HttpRequest& request) const {
    for (const auto& interceptor : interceptors_) interceptor->onRequest(request);
}

// The request is taken by value, so it lives in the coroutine across the wait and the later hooks
// see it as the request hooks left it.
QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) {
    runRequestInterceptors(request);
    auto interceptors = interceptors_;  // kept alive across the wait
    const QPointer<HttpClient> self(this);
    std::optional<HttpClientError> failure;
    HttpResponse response;
    try {
        response = co_await transfer(request);
    } catch (const HttpClientError& error) {
        // Kept rather than rethrown here, so that a failed transfer and an answer refused by an
        // interceptor take the same path below.
        failure = error;
    }
    if (!failure) {
        for (const auto& interceptor : interceptors) {
            // The first rejection wins and the remaining interceptors are not asked about the
            // answer, but onError below still reaches all of them.
            if (auto rejection = interceptor->onResponse(request, response)) {
                failure = std::move(rejection);
                break;
            }
        }
    }
    // The client may have been destroyed during the wait; then the signal is skipped, while the
    // interceptors still run from the local copy.
    if (self) {
        HttpBreadcrumb breadcrumb{request.method, request.url.path(), std::nullopt, QString()};
        if (failure) {
            breadcrumb.statusCode = failure->statusCode;
            breadcrumb.failure = describe(failure->kind());
        } else {
            breadcrumb.statusCode = response.statusCode;
        }
        Q_EMIT self->exchanged(breadcrumb);
    }
    if (failure) {
        // Errors thrown without an address, such as an unreadable upload file, get that of the
        // original request; those made in a hop already carry that hop's address.
        if (failure->uri.isEmpty()) failure->uri = request.fullUrl().toString();
        for (const auto& interceptor : interceptors) interceptor->onError(request, *failure);
        throw *failure;
    }
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::transfer(HttpRequest request) {
    QUrl url = request.fullUrl();
    QByteArray method = request.method;
    RequestBody body = request.body;
    auto headers = request.headers;
    // The limits are copied before the first wait, so a setter called meanwhile affects later
    // requests only and the client is not read after it may be gone.
    const auto timeout = transferTimeout_;
    const auto deadline = requestDeadline_;
    const qint64 maxBytes = maxAnswerBytes_;
    Clock& clock = clock_;
    const QPointer<HttpClient> self(this);

    // The whole request's deadline, redirects included: aborts the hop in flight.
    auto inFlight = std::make_shared<QPointer<QNetworkReply>>();
    auto deadlinePassed = std::make_shared<bool>(false);
    std::unique_ptr<ClockTimer> deadlineTimer = clock.singleShot(deadline, [inFlight, deadlinePassed] {
        *deadlinePassed = true;
        if (*inFlight && !(*inFlight)->isFinished()) (*inFlight)->abort();
    });
    // Captures the address by reference, so after a redirect the error names the hop that failed.
    auto failed = [&url](Kind kind, QString message, std::optional<int> status = std::nullopt) {
        HttpClientError failure(kind, std::move(message));
        failure.statusCode = status;
        failure.uri = url.toString();
        return failure;
    };

    for (int hop = 0;; ++hop) {
        // Asked again on each hop, since the client or the network manager may have gone while the
        // previous hop waited.
        if (!self || !network_) throw HttpClientError(Kind::cancel, QStringLiteral("the HTTP client is gone"));
        QNetworkRequest qrequest(url);
        const bool multipart = std::holds_alternative<MultipartForm>(body);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
            // Qt writes this header itself for a multipart body, with the boundary that separates
            // the parts; a caller's value would lack that boundary.
            if (multipart && it.key().compare("content-type", Qt::CaseInsensitive) == 0) continue;
            qrequest.setRawHeader(it.key(), it.value());
        }
        // Redirects are left to the loop below, which applies its own rules on schemes, origins
        // and count.
        qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

        // The network owns the reply; it is released when this hop ends, unless already gone.
        QPointer<QNetworkReply> reply;
        if (multipart) {
            // Built afresh on every hop, so a 307 or 308 opens the files again and sends them from
            // the start.
            QHttpMultiPart* parts = multipartOf(std::get<MultipartForm>(body));
            reply = network_->sendCustomRequest(qrequest, method, parts);
            // The parts must live as long as the reply that reads them, so the reply becomes their
            // owner.
            parts->setParent(reply);
        } else if (auto bytes = bytesOf(body)) {
            reply = network_->sendCustomRequest(qrequest, method, *bytes);
        } else {
            reply = network_->sendCustomRequest(qrequest, method);
        }
        // Runs however the hop ends: by a redirect, an answer or an exception.
        const auto release = qScopeGuard([reply] {
            if (reply) reply->deleteLater();
        });
        reply->setReadBufferSize(kReadBufferBytes);
        *inFlight = reply;

        // Transfer time-out: aborts after `timeout` without any progress.
        auto timedOut = std::make_shared<bool>(false);
        auto lastActivity = std::make_shared<qint64>(clock.elapsed().count());
        auto timer = std::make_shared<std::unique_ptr<ClockTimer>>();
        QPointer<QNetworkReply> watched(reply);
        std::function<void(std::chrono::milliseconds)> arm;
        arm = [&clock, timer, timedOut, lastActivity, watched, timeout, &arm](std::chrono::milliseconds delay) {
            *timer = clock.singleShot(delay, [&clock, timedOut, lastActivity, watched, timeout, &arm] {
                if (!watched || watched->isFinished()) return;
                // Progress only records the time and leaves the timer alone. With a time-out of
                // 30000 ms and the last activity at 12000, the timer firing at 30000 finds 18000
                // of silence and waits 12000 more; if nothing arrives by 42000 the reply is
                // aborted.
                const auto silent = std::chrono::milliseconds(clock.elapsed().count() - *lastActivity);
                if (silent >= timeout) {
                    *timedOut = true;
                    watched->abort();
                } else {
                    arm(timeout - silent);
                }
            });
        };
        arm(timeout);
        auto touch = [&clock, lastActivity](qint64, qint64) { *lastActivity = clock.elapsed().count(); };
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, touch);
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, touch);

        // The answer is drained as it arrives, so no more than the limit is ever held; a larger
        // one (as declared, or as it keeps coming) is aborted.
        auto received = std::make_shared<ReceivedBody>();
        auto tooLarge = std::make_shared<bool>(false);
        auto refuse = [watched, tooLarge, received] {
            *tooLarge = true;
            received->clear();
            // The abort is queued because refuse is called from the reply's own signal handlers,
            // and aborting there would finish the reply in the middle of its signal. The flag set
            // above keeps further data out until then.
            QMetaObject::invokeMethod(
                watched, [watched] { if (watched) watched->abort(); }, Qt::QueuedConnection);
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [watched, tooLarge, maxBytes, refuse] {
            if (!watched || *tooLarge) return;
            const QVariant declared = watched->header(QNetworkRequest::ContentLengthHeader);
            // A declared length over the limit is refused before the body is read; without the
            // header, the count in readyRead decides.
            if (declared.isValid() && declared.toLongLong() > maxBytes) refuse();
        });
        // Arriving data is activity too: Qt emits its progress signals at most every 100 ms.
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [watched, tooLarge, received, maxBytes, refuse, touch] {
            touch(0, 0);
            if (!watched || *tooLarge) return;
            received->drain(*watched, maxBytes);
            if (received->size() > maxBytes) refuse();
        });

        if (!reply->isFinished()) co_await reply.data();
        // The timer's callback refers to `arm`, a local of this hop, so it must be stopped before
        // the hop ends.
        timer->reset();
        inFlight->clear();
        // The reply can be deleted during the wait, for instance along with its network manager.
        if (!reply) throw HttpClientError(Kind::cancel, QStringLiteral("the request was dropped"));

        // Bytes may still be unread when the reply finishes, so the rest is taken here and the
        // limit checked once more.
        if (!*tooLarge) {
            received->drain(*reply, maxBytes);
            if (received->size() > maxBytes) *tooLarge = true;
        }
        // This check and the deadline's come before the reply's own error, because both end in an
        // abort that would otherwise be reported as a cancel.
        if (*tooLarge)
            throw failed(Kind::unknown, QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes));
        if (*deadlinePassed)
            throw failed(Kind::receiveTimeout,
                         QStringLiteral("no complete answer within %1 s").arg(deadline.count() / 1000.0));

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (!statusAttribute.isValid() || *timedOut) throw failed(kindOf(error, *timedOut), reply->errorString());
        // Qt also reports error statuses as network errors, from ContentAccessDenied upwards, so a
        // complete 404 is an ordinary answer here. Lower codes are connection or proxy trouble,
        // and ProtocolFailure is a broken exchange.
        const int status = statusAttribute.toInt();
        // Headers arrived but the transfer broke off: a truncated answer.
        const bool broken = error != QNetworkReply::NoError &&
                            (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);

        if (!broken && isRedirect(status) && reply->hasRawHeader("Location")) {
            const QUrl next = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            // Hops count from 0, so hops 0 to 4 may redirect and the sixth request must bring the
            // final answer.
            if (hop >= kMaxRedirects || !next.isValid() ||
                (url.scheme() == u"https" && next.scheme() != u"https") ||
                (next.scheme() != u"https" && next.scheme() != u"http")) {
                throw failed(Kind::redirectRefused,
                             hop >= kMaxRedirects ? QStringLiteral("too many redirects")
                                                  : QStringLiteral("redirect to a refused address"),
                             status);
            }
            // The headers are erased from the copy all later hops use, so they stay off even if a
            // further redirect leads back to the first origin.
            if (!sameOrigin(next, url)) {
                for (auto it = headers.begin(); it != headers.end();) {
                    const bool secret = it.key().compare("authorization", Qt::CaseInsensitive) == 0 ||
                                        it.key().compare("cookie", Qt::CaseInsensitive) == 0;
                    it = secret ? headers.erase(it) : std::next(it);
                }
            }
            // A POST answered with 302 goes on as a GET without a body, while 307 and 308 repeat
            // the method and body unchanged.
            if (status == 303 || ((status == 301 || status == 302) && method != "GET" && method != "HEAD")) {
                method = "GET";
                body = std::monostate{};
            }
            url = next;
            continue;
        }

        const QByteArray body = received->whole();
        received->clear();
        HttpResponse response;
        response.statusCode = status;
        response.url = url;
        for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.insert(name.toLower(), value);
        if (broken) {
            // A truncated body is kept as plain text and not parsed as JSON.
            response.data = QString::fromUtf8(body);
            response.dataIsJson = false;
            HttpClientError failure = failed(Kind::badResponse, QStringLiteral("the answer broke off"), status);
            failure.data = response.data;
            throw failure;
        }
        const bool largeSuccess = status >= 200 && status <= 299 && body.size() >= kWorkerDecodeBytes;
        // keepBytes applies to every status, keepLargeJsonBytes only to a large 2xx answer, so a
        // large error answer is still decoded under the latter. When the bytes are kept, no
        // decoding is done here.
        if (request.keepBytes || (request.keepLargeJsonBytes && largeSuccess)) {
            response.bytes = body;
        } else if (body.size() < kWorkerDecodeBytes) {
            decodeBody(body, response);
        } else {
            // The answer is complete and the deadline already checked, so the time spent decoding
            // does not count against it.
            deadlineTimer.reset();
            const HttpResponse decoded = co_await decodeBodyOnWorker(body);
            response.data = decoded.data;
            response.dataIsJson = decoded.dataIsJson;
        }
        co_return response;
    }
}
