/*
 * Builds a JSON body for the ticket and employee calls, sends it through HttpDelegate and decodes
 * the reply into a model. For ticket calls the sub-path and the method meant for the service
 * travel inside the body, which is why even reads are sent as POST. The employee search has an
 * address of its own and sends no method. Exceptions are not caught here and reach whoever awaits
 * the task.
 */
#include "features/chats/data/datasources/tickets_data_source.h"

#include "core/auth/bearer_tokens.h"
#include "core/env/env.h"
#include "core/networking/http_delegate.h"

namespace {

// These plain functions give HttpDelegate one address with a fixed signature. The chat mappers
// take any QJsonValue, so the object is converted on its way in.
TicketChatResponse decodeTickets(const QJsonObject& json) { return TicketChatResponseMapper::fromMap(json); }
ChatListModel decodeChats(const QJsonObject& json) { return ChatListModelMapper::fromMap(json); }
ChatModel decodeChat(const QJsonObject& json) { return ChatModelMapper::fromMap(json); }
ApiResponse decodeResponse(const QJsonObject& json) { return ApiResponse::fromMap(json); }
TicketFormFieldsResponse decodeFields(const QJsonObject& json) { return TicketFormFieldsResponse::fromMap(json); }
TenantEmployeeSearchResponse decodeEmployees(const QJsonObject& json) {
    return TenantEmployeeSearchResponse::fromMap(json);
}

PostRequestOptions bodyOf(OrderedJsonObject body) {
    PostRequestOptions options;
    options.body = std::move(body);
    return options;
}

// {"query": …, "method": …}.
OrderedJsonObject proxied(const QString& query, const QString& method) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("query"), query);
    body.insert(QStringLiteral("method"), method);
    return body;
}

}  // namespace

QCoro::Task<TicketChatResponse> TicketsDataSourceImpl::fetchTicket(ApiPaginationParams params) {
    // The stored tokens are loaded before the request goes out. The local pointer keeps them alive
    // while this coroutine is suspended.
    if (const std::shared_ptr<BearerTokens> tokens = tokens_) co_await tokens->hydrateTokensFromStorage();
    // Built ahead of the call because params is moved in that argument list, and C++ does not fix
    // the order in which arguments are evaluated.
    RequestBody first = proxied(params.query, QStringLiteral("get"));
    co_return co_await HttpDelegate::pageRequest(std::move(params), Env::ticket(), std::move(first), &decodeTickets, client_);
}

// Only the query is read from params, so whatever selects the page has to be in it.
QCoro::Task<ChatListModel> TicketsDataSourceImpl::fetchChats(ApiPaginationParams params) {
    co_return co_await HttpDelegate::postRequest(Env::ticket(), &decodeChats, client_,
                                                 bodyOf(proxied(params.query, QStringLiteral("get"))));
}

QCoro::Task<ChatModel> TicketsDataSourceImpl::sendChat(SendChatParams params) {
    // The message's fields share one object with the proxy's own keys, so toJson must not use
    // "method" or "query" for anything else.
    OrderedJsonObject body = params.toJson();
    body.insert(QStringLiteral("method"), QStringLiteral("post"));
    body.insert(QStringLiteral("query"), params.urlPath());
    co_return co_await HttpDelegate::postRequest(Env::ticket(), &decodeChat, client_, bodyOf(std::move(body)));
}

// For ticket 42 the body carries the query "/42" and the method "get".
QCoro::Task<ApiResponse> TicketsDataSourceImpl::chatMarkRead(qint64 ticketId) {
    co_return co_await HttpDelegate::postRequest(
        Env::ticket(), &decodeResponse, client_,
        bodyOf(proxied(QStringLiteral("/%1").arg(ticketId), QStringLiteral("get"))));
}

// Unlike sendChat, this adds no query of its own to the parameters' fields.
QCoro::Task<ApiResponse> TicketsDataSourceImpl::createTicket(CreateTicketParams params) {
    OrderedJsonObject body = params.toJson();
    body.insert(QStringLiteral("method"), QStringLiteral("post"));
    co_return co_await HttpDelegate::postRequest(Env::ticket(), &decodeResponse, client_, bodyOf(std::move(body)));
}

// Unwraps the reply, so callers get its data member without the envelope.
QCoro::Task<TicketFieldsResponse> TicketsDataSourceImpl::getFieldsData() {
    const TicketFormFieldsResponse fields = co_await HttpDelegate::postRequest(
        Env::ticket(), &decodeFields, client_, bodyOf(proxied(QStringLiteral("/metadata"), QStringLiteral("get"))));
    co_return fields.data;
}

QCoro::Task<TenantEmployeeSearchResponse> TicketsDataSourceImpl::searchEmployee(ApiPaginationParams params) {
    // A next-page address is fetched with GET, and the query is appended to it as plain text, so
    // it must be able to follow that address directly. Without an address the search is a POST
    // that carries just the query.
    if (params.nextUrl) {
        QString url = *params.nextUrl + params.query;
        co_return co_await HttpDelegate::getRequest(std::move(url), &decodeEmployees, client_);
    }
    OrderedJsonObject body;
    body.insert(QStringLiteral("query"), params.query);
    co_return co_await HttpDelegate::postRequest(Env::employee_list(), &decodeEmployees, client_,
                                                 bodyOf(std::move(body)));
}
