/*
 * Declares the wallet repository that answers with Results, built on a shared data source and a
 * clock that it borrows.
 */
#pragma once

#include <memory>

#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/domain/repositories/driver_wallet_repository.h"

class Clock;

namespace delivery {

class DriverWalletRepositoryImpl final : public DriverWalletRepository {
public:
    // The clock is kept by address, so it must outlive the repository and its running calls.
    DriverWalletRepositoryImpl(std::shared_ptr<DriverWalletDataSource> remote, Clock& clock)
        : remote_(std::move(remote)), clock_(&clock) {}

    QCoro::Task<Result<Wallet>> driverWalletHist(PageRequest request) override;
    QCoro::Task<Result<DriverActionResponse>> driverWalletTransfer(QString collectToken) override;

private:
    std::shared_ptr<DriverWalletDataSource> remote_;
    Clock* clock_;
};

}  // namespace delivery
