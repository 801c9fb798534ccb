/*
 * Checks how the feature enters the service locator, from two sides. One test registers the
 * feature alone and compares the resulting rows with a fixed list, building nothing itself; the
 * other runs the whole program's container and follows the bloc from registered to built.
 */
#include "features/orders_delivery/orders_delivery_registration.h"

#include <gtest/gtest.h>

#include "core/helpers/service_locator.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/temp_profile.h"

namespace {

TEST(OrdersDeliveryRegistrationTest, TwentyLazyRowsInTheirOrderThenTheRouteTable) {
    ServiceLocator locator;
    registerOrdersDelivery(locator);
    QStringList types;
    // Names and order are both compared, so adding, removing or moving a registration means
    // changing this list too. The lazy check covers the route table's row as well.
    for (const auto& row : locator.registrations()) {
        EXPECT_EQ(row.kind, ServiceLocator::Kind::lazySingleton) << row.type.toStdString();
        types << row.type;
    }
    EXPECT_EQ(types, (QStringList{"DriverOrdersDataSource", "DriverWalletDataSource", "DriverOrdersRepository",
                                  "DriverWalletRepository", "DeliveryRealtimeService", "ActiveOrdersUseCase",
                                  "ScanOrderUseCase", "AssignPartialOrderUseCase", "ReportDeliveryIssueUsecase",
                                  "CompleteOrderUseCase", "ResendCustomerOtpUsecase", "PartialOrderUploadPodUseCase",
                                  "SetOnTheWayUsecase", "ScanSubOrderUsecase", "WalletHistoryUseCase",
                                  "WalletTransferUseCase", "OrdersDeliveryBloc", "AttendanceTrackerModalManager",
                                  "LinkOpener", "ProofPhotoSource", "RouteTable"}));
}

TEST(OrdersDeliveryRegistrationTest, OneHolderForTheRunBuiltOnFirstUse) {
    // Declared before the locator, so the profile outlives the services the locator holds.
    TempProfile profile;
    ServiceLocator locator;
    test_support::await(injection_container::init(locator));
    EXPECT_TRUE(locator.isRegistered<delivery::DeliveryRealtimeService>());
    // These checks must come before the first get(), which builds the bloc.
    EXPECT_FALSE(locator.isBuilt<delivery::DeliveryRealtimeService>());
    EXPECT_FALSE(locator.isBuilt<delivery::OrdersDeliveryBloc>());
    const auto first = locator.get<delivery::OrdersDeliveryBloc>();
    EXPECT_EQ(first, locator.get<delivery::OrdersDeliveryBloc>());
    // Nothing here asks for the realtime service directly, so it was built along with the bloc.
    EXPECT_TRUE(locator.isBuilt<delivery::DeliveryRealtimeService>());
}

}  // namespace
