#pragma once

#include <QJsonObject>
#include <memory>
#include <type_traits>

#include "core/networking/paging/page_request.h"
#include "core/networking/rest_client.h"
#include "core/networking/rest_exceptions.h"

struct GetRequestOptions {
    QueryParams queryParams;
    std::optional<QString> tenantOverride;
    std::optional<QString> accessToken;
    bool usePAT = false;
    bool injectLocationId = true;
};

struct PostRequestOptions {
    RequestBody body;  // none becomes an empty JSON object
    bool isCentral = false;
    bool useLocationToken = false;
    bool useUserToken = false;
    bool usePAT = false;
    std::optional<QString> accessToken;
    std::optional<QString> tenantOverride;
    bool injectLocationId = true;
};

// Mixed into remote data sources: a call through the REST client whose answer must be a JSON
// object, decoded with `fromMap`. An answer that is not an object is a ServerException with the
// server-error text (so repositories report it as a Failure). Decoder errors pass unchanged.
class HttpDelegate {
public:
    template <class Decoder>
    static auto getRequest(QString path, Decoder fromMap, std::shared_ptr<RestClient> client,
                           GetRequestOptions options = {})
        -> QCoro::Task<std::decay_t<std::invoke_result_t<Decoder&, const QJsonObject&>>> {
        RestCallOptions call;
        call.queryParams = std::move(options.queryParams);
        call.tenantOverride = std::move(options.tenantOverride);
        call.accessToken = std::move(options.accessToken);
        call.usePAT = options.usePAT;
        call.injectLocationId = options.injectLocationId;
        const HttpResponse response = co_await client->get(std::move(path), std::move(call));
        co_return fromMap(objectOf(response));
    }

    template <class Decoder>
    static auto postRequest(QString path, Decoder fromMap, std::shared_ptr<RestClient> client,
                            PostRequestOptions options = {})
        -> QCoro::Task<std::decay_t<std::invoke_result_t<Decoder&, const QJsonObject&>>> {
        RestCallOptions call;
        call.body = std::holds_alternative<std::monostate>(options.body) ? RequestBody(QJsonObject()) : std::move(options.body);
        call.isCentral = options.isCentral;
        call.useLocationToken = options.useLocationToken;
        call.useUserToken = options.useUserToken;
        call.usePAT = options.usePAT;
        call.accessToken = std::move(options.accessToken);
        call.tenantOverride = std::move(options.tenantOverride);
        call.injectLocationId = options.injectLocationId;
        const HttpResponse response = co_await client->post(std::move(path), std::move(call));
        co_return fromMap(objectOf(response));
    }

    // A page of a list whose first page is asked by POSTing `firstBody` to `firstPath` and each
    // later one by a GET of the server's next-page address with the query appended.
    template <class Decoder>
    static auto pageRequest(ApiPaginationParams params, QString firstPath, RequestBody firstBody, Decoder fromMap,
                            std::shared_ptr<RestClient> client)
        -> QCoro::Task<std::decay_t<std::invoke_result_t<Decoder&, const QJsonObject&>>> {
        if (params.nextUrl) co_return co_await getRequest(params.nextUrlWithQuery(), fromMap, std::move(client));
        PostRequestOptions options;
        options.body = std::move(firstBody);
        co_return co_await postRequest(std::move(firstPath), fromMap, std::move(client), std::move(options));
    }

    // The answer's data as a JSON object, or a ServerException with the server-error text.
    static QJsonObject objectOf(const HttpResponse& response);
};

// PUT through the client; the answer must be a JSON object, decoded with `fromMap`.
template <class Decoder>
auto putRequest(QString path, RequestBody body, Decoder fromMap, std::shared_ptr<RestClient> client)
    -> QCoro::Task<std::decay_t<std::invoke_result_t<Decoder&, const QJsonObject&>>> {
    const HttpResponse response = co_await client->put(std::move(path), std::move(body));
    co_return fromMap(HttpDelegate::objectOf(response));
}
