#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/api_response.h"

// The version report's repository: the server's answer or the failure.
class LandingRepository {
public:
    virtual ~LandingRepository() = default;
    virtual QCoro::Task<Result<ApiResponse>> updateVersion() = 0;
};
