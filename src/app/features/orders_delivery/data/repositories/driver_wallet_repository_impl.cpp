/*
 * Runs the two wallet calls through guarded, which turns an exception into a Failure: the history
 * is converted to a Wallet entity with the clock, and the transfer reply is handed back unchanged.
 */
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"

#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/repositories/delivery_guard.h"

namespace delivery {

QCoro::Task<Result<Wallet>> DriverWalletRepositoryImpl::driverWalletHist(PageRequest request) {
    // Held in the coroutine frame, so the data source outlives the await.
    const auto remote = remote_;
    const Clock* clock = clock_;
    const auto convert = [clock](const WalletResponse& model) { return toEntity(model, *clock); };
    co_return co_await guarded(remote->walletHist(std::move(request)), convert, "walletHist");
}

QCoro::Task<Result<DriverActionResponse>> DriverWalletRepositoryImpl::driverWalletTransfer(QString collectToken) {
    const auto remote = remote_;
    const auto same = [](const DriverActionResponse& resp) { return resp; };
    co_return co_await guarded(remote->walletTransfer(std::move(collectToken)), same, "walletTransfer");
}

}  // namespace delivery
