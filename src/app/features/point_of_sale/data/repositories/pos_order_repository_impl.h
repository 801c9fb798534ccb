#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/components/database/tables/all_tables.h"
#include "features/point_of_sale/data/datasources/pos_order_local_data_source.h"
#include "features/point_of_sale/domain/entities/create_order_params.h"
#include "features/point_of_sale/domain/repositories/pos_customer_repository.h"
#include "core/helpers/result.h"

class CustomerRepository;
class PosOrderRepository;

// The point of sale's door to its stored orders: a paid cart becomes rows for the outbox writer; the
// reads come back as live domain values; customers are created and searched. A failure of the store
// or of the server is the result's Failure.
class PosOrderRepositoryImpl final : public PosCustomerRepository {
public:
    using TrustedNow = std::function<QDateTime()>;

    PosOrderRepositoryImpl(std::shared_ptr<PosOrderLocalDataSource> local, std::shared_ptr<PosOrderRepository> outbox,
                           std::shared_ptr<CustomerRepository> customers, TrustedNow trustedNow);

    // Without `at`, the trusted clock is read once. A missing QR payload fails before anything is
    // written.
    QCoro::Task<Result<qint64>> createOrder(CreateOrderParams params, std::optional<QDateTime> at = std::nullopt);

    db::WatchSubscription watchAllOrders(QObject* context, PosOrderLocalDataSource::OnValue<std::vector<PosOrderEntity>> onValue,
                                         PosOrderLocalDataSource::OnError onError = {});
    db::WatchSubscription watchOrderById(qint64 orderId, QObject* context,
                                         PosOrderLocalDataSource::OnValue<std::optional<PosOrderEntity>> onValue,
                                         PosOrderLocalDataSource::OnError onError = {});
    db::WatchSubscription watchOrderItems(qint64 orderId, QObject* context,
                                          PosOrderLocalDataSource::OnValue<std::vector<PosOrderDetailsEntity>> onValue,
                                          PosOrderLocalDataSource::OnError onError = {});
    db::WatchSubscription watchOrderTenders(qint64 orderId, QObject* context,
                                            PosOrderLocalDataSource::OnValue<std::vector<TenderEntity>> onValue,
                                            PosOrderLocalDataSource::OnError onError = {});
    db::WatchSubscription watchCustomers(QObject* context, OnCustomers onValue, OnError onError = {}) override;
    QCoro::Task<Result<std::optional<qint64>>> serverIdFor(qint64 localOrderId);
    QCoro::Task<Result<bool>> referenceTaken(QString referenceNumber);

    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString phoneNumber, QString firstName, QString lastName,
                                                          std::optional<QString> email) override;
    // Only the elements that are JSON objects with an integer id, in the server's order.
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString query) override;

    // The rows of a sale at instant `at` (exact figures, each rounded to 0.01; prices as given).
    static db::OrdersCompanion orderValues(const CreateOrderParams& params, const QDateTime& at);
    static db::OrderItemsCompanion lineValues(const PosCartLineEntity& line, const QDateTime& at);
    static db::OrderTendersCompanion tenderValues(const TenderEntity& tender, const QDateTime& at);

private:
    std::shared_ptr<PosOrderLocalDataSource> local_;
    std::shared_ptr<PosOrderRepository> outbox_;
    std::shared_ptr<CustomerRepository> customers_;
    TrustedNow trustedNow_;
};
