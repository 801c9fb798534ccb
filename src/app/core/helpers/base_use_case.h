#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"

// The parameters of a use case that needs none.
struct NoParams {
    bool operator==(const NoParams&) const = default;
};

// One application step of a feature: a single call operator taking its parameter struct (by
// value, as every coroutine does) and returning the value or the failure to show.
//
//   class FetchTasksUseCase final : public BaseUseCase<TasksPage, FetchTasksParams> {
//   public:
//       QCoro::Task<Result<TasksPage>> operator()(FetchTasksParams params) override;
//   };
template <class T, class Params = NoParams>
class BaseUseCase {
public:
    using Value = T;
    using Parameters = Params;

    virtual ~BaseUseCase() = default;
    virtual QCoro::Task<Result<T>> operator()(Params params) = 0;
};
