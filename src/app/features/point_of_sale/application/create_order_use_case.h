#pragma once

#include <memory>

#include "features/point_of_sale/data/repositories/pos_order_repository_impl.h"

// Stores a paid cart and reads the stored orders back; it forwards to the repository.
class CreateOrderUseCase {
public:
    explicit CreateOrderUseCase(std::shared_ptr<PosOrderRepositoryImpl> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<qint64>> call(CreateOrderParams params, std::optional<QDateTime> at = std::nullopt) {
        return repository_->createOrder(std::move(params), std::move(at));
    }
    PosOrderRepositoryImpl& repository() const { return *repository_; }
    PosOrderRepositoryImpl* operator->() const { return repository_.get(); }

private:
    std::shared_ptr<PosOrderRepositoryImpl> repository_;
};
