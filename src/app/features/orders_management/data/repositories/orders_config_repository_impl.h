/*
 * Declares the repository that answers getConfig() from a remote source it shares with whoever
 * built it; the forward declaration keeps the data source's header out of here.
 */
#pragma once

#include <memory>

#include "features/orders_management/domain/repositories/orders_config_repository.h"

class OrdersConfigRemoteDataSource;

class OrdersConfigRepositoryImpl final : public OrdersConfigRepository {
public:
    explicit OrdersConfigRepositoryImpl(std::shared_ptr<OrdersConfigRemoteDataSource> remote) : remote_(std::move(remote)) {}
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override;

private:
    std::shared_ptr<OrdersConfigRemoteDataSource> remote_;
};
