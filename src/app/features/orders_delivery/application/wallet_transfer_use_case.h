/*
 * Forwards the token to the wallet repository, which unlike the orders repository deals with the
 * driver's cash.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_wallet_repository.h"

namespace delivery {

// Hands the collected cash over with a collect token.
class WalletTransferUseCase final : public BaseUseCase<DriverActionResponse, QString> {
public:
    explicit WalletTransferUseCase(std::shared_ptr<DriverWalletRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<DriverActionResponse>> operator()(QString params) override {
        // The frame's own share of the repository lasts until the transfer has answered, even if
        // the use case is gone by then.
        const auto repository = repository_;
        co_return co_await repository->driverWalletTransfer(std::move(params));
    }

private:
    std::shared_ptr<DriverWalletRepository> repository_;
};

}  // namespace delivery
