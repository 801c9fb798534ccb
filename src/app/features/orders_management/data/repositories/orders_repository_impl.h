/*
 * Declares the repository through which the domain layer reads and changes orders without seeing
 * the remote source. Its methods return coroutine tasks whose results hold either an entity or a
 * Failure. The only state is the shared source, so calls do not depend on each other's order.
 */
#pragma once

#include <memory>

#include "features/orders_management/domain/repositories/orders_repository.h"

class OrdersRemoteDataSource;

class OrdersRepositoryImpl final : public OrdersRepository {
public:
    explicit OrdersRepositoryImpl(std::shared_ptr<OrdersRemoteDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override;
    /* `orderType` is "sub_order" for a sub-order, and any other text means a main order; a record
       of the other kind comes back as a failure. */
    QCoro::Task<Result<OrderDetailEntity>> fetchOrderDetail(int orderId, QString orderType) override;
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest request) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(int orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(int orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(int subOrderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(int orderId) override;

private:
    /* Shared, not unique, because each running call holds its own reference. */
    std::shared_ptr<OrdersRemoteDataSource> remote_;
};
