/*
 * Takes no input and returns whatever Result the configuration repository gives; nothing is cached
 * at this level.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_config_repository.h"

// The tenant's order configuration.
class GetOrderConfigUseCase final : public BaseUseCase<OrderConfigEntity, NoParams> {
public:
    explicit GetOrderConfigUseCase(std::shared_ptr<OrdersConfigRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderConfigEntity>> operator()(NoParams) override {
        // The coroutine shares ownership, so the repository stays valid until the awaited call has
        // finished.
        const auto repository = repository_;
        co_return co_await repository->getConfig();
    }

private:
    std::shared_ptr<OrdersConfigRepository> repository_;
};
