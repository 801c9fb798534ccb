#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/paging/page_request.h"
#include "features/orders_delivery/data/models/wallet_models.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"

class RestClient;

namespace delivery {

// The driver's wallet history and hand-over; failures pass to the caller.
class DriverWalletDataSource {
public:
    virtual ~DriverWalletDataSource() = default;
    virtual QCoro::Task<WalletResponse> walletHist(PageRequest request) = 0;
    virtual QCoro::Task<DriverActionResponse> walletTransfer(QString collectToken) = 0;
};

class DriverWalletDataSourceImpl final : public DriverWalletDataSource {
public:
    explicit DriverWalletDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    // The first page with the request's query; a later page at the server's address as given
    // (the client refuses an address outside the tenant's origin).
    QCoro::Task<WalletResponse> walletHist(PageRequest request) override;
    QCoro::Task<DriverActionResponse> walletTransfer(QString collectToken) override;

private:
    std::shared_ptr<RestClient> client_;
};

}  // namespace delivery
