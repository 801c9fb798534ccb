/*
 * Awaits two small coroutine use cases built on a common base, and checks that a value, a failure
 * and a success without a value all come back as a Result.
 */
#include "core/helpers/base_use_case.h"

#include <gtest/gtest.h>

#include "support/await.h"

namespace {

struct ShareParams {
    int total = 0;
    int people = 0;
};

class ShareUseCase final : public BaseUseCase<int, ShareParams> {
public:
    QCoro::Task<Result<int>> operator()(ShareParams params) override {
        // Turns zero or fewer people into a failure before the division below could divide by
        // zero.
        if (params.people <= 0) co_return std::unexpected(Failure::of(QStringLiteral("No one to share with"), QStringLiteral("لا أحد")));
        co_return params.total / params.people;
    }
};

class PingUseCase final : public BaseUseCase<void> {
public:
    int calls = 0;
    QCoro::Task<Result<void>> operator()(NoParams) override {
        ++calls;
        co_return Result<void>{};
    }
};

TEST(BaseUseCaseTest, OneCallTakingItsParametersReturnsTheValueOrTheFailure) {
    ShareUseCase share;
    // Calling through the base type checks that the virtual operator reaches the derived
    // coroutine; 12 shared by 3 gives 4.
    BaseUseCase<int, ShareParams>& useCase = share;
    EXPECT_EQ(test_support::await(useCase(ShareParams{.total = 12, .people = 3})), 4);
    const Result<int> failed = test_support::await(useCase(ShareParams{.total = 12, .people = 0}));
    // Must stop the test here, since error() may be read only when there is no value.
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().en, QStringLiteral("No one to share with"));

    PingUseCase ping;
    EXPECT_TRUE(test_support::await(ping(NoParams{})).has_value());
    EXPECT_EQ(ping.calls, 1);
}

}  // namespace
