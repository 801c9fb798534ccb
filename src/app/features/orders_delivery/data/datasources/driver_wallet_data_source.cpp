/*
 * Fetches pages of the driver's wallet history and posts a collect token, decoding each reply into
 * a model. Both coroutines send through the shared client and trace to the wallet log channel.
 */
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"

#include <QUrl>

#include "core/env/env.h"
#include "core/networking/rest_client.h"
#include "core/services/logging/dev_log.h"
#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"

namespace delivery {

namespace {
DevChannelLog walletLog() { return DevLog::channel(QStringLiteral("wallet")); }

// The path of a page address, for traces (its query may carry anything).
QString pathOf(const QString& address) { return QUrl(address).path(); }
}  // namespace

QCoro::Task<WalletResponse> DriverWalletDataSourceImpl::walletHist(PageRequest request) {
    // The coroutine's frame keeps its own reference, so the client outlives the await even if this
    // data source is destroyed meanwhile; no member is touched after that.
    const std::shared_ptr<RestClient> client = client_;
    RestCallOptions options;
    QString target = ApiRoutes::driver_wallet();
    // A next address replaces the route and brings its own query, so the query parameters are set
    // only for a first page.
    if (request.nextUrl) target = *request.nextUrl;
    else options.queryParams = request.toQueryParams();
    // A next address such as /wallet?page=2 is traced as /wallet.
    const QString traced = request.nextUrl ? pathOf(target) : target;
    try {
        const HttpResponse response = co_await client->get(target, std::move(options));
        // Decoded inside the try, so an undecodable reply is traced as a failure too.
        WalletResponse wallet = decodeReply(response, &WalletResponseMapper::fromMap);
        walletLog()(QStringLiteral("← OK GET ") + traced);
        co_return wallet;
    } catch (...) {
        walletLog()(QStringLiteral("✕ GET ") + traced + QStringLiteral(" failed"));
        // Rethrows the same exception, so the caller still sees its original type.
        throw;
    }
}

QCoro::Task<DriverActionResponse> DriverWalletDataSourceImpl::walletTransfer(QString collectToken) {
    const std::shared_ptr<RestClient> client = client_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("collect_token"), collectToken);
    RestCallOptions options;
    options.body = std::move(body);
    const QString path = ApiRoutes::driver_wallet_collect();
    const HttpResponse response = co_await client->post(path, std::move(options));
    DriverActionResponse reply = decodeReply(response, &DriverActionResponseMapper::fromMap);
    // Set after decoding, since the assignment of reply would overwrite it; the status comes from
    // the response itself.
    reply.httpStatus = response.statusCode;
    walletLog()(QStringLiteral("← OK transfer ") + path);
    co_return reply;
}

}  // namespace delivery
