#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/paging/page_request.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"
#include "features/orders_delivery/domain/entities/wallet.h"

namespace delivery {

// The driver's wallet on the server; every failure comes back as a Failure.
class DriverWalletRepository {
public:
    virtual ~DriverWalletRepository() = default;
    virtual QCoro::Task<Result<Wallet>> driverWalletHist(PageRequest request) = 0;
    virtual QCoro::Task<Result<DriverActionResponse>> driverWalletTransfer(QString collectToken) = 0;
};

}  // namespace delivery
