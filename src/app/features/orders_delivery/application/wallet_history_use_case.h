#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "core/networking/paging/page_request.h"
#include "features/orders_delivery/domain/repositories/driver_wallet_repository.h"

namespace delivery {

// Loads one page of the wallet history (the default request: 15 a page, no search, no filters).
class WalletHistoryUseCase final : public BaseUseCase<Wallet, PageRequest> {
public:
    explicit WalletHistoryUseCase(std::shared_ptr<DriverWalletRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<Wallet>> operator()(PageRequest params) override {
        const auto repository = repository_;
        co_return co_await repository->driverWalletHist(std::move(params));
    }

private:
    std::shared_ptr<DriverWalletRepository> repository_;
};

}  // namespace delivery
