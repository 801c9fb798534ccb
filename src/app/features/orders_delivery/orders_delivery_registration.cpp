/*
 * Wires the delivery feature into the service locator as a chain: data sources over the HTTP
 * client, repositories over the data sources, use cases over the repositories, and one bloc over
 * the use cases, the live stream and the connectivity monitor. The rows are factories that look up
 * what they need when they run, so a row may name a type registered further down. Small helpers
 * for links, proof photos and the attendance dialog follow, and last the feature adds its page
 * installer to the route table.
 */
#include "features/orders_delivery/orders_delivery_registration.h"

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"
#include "features/orders_delivery/orders_delivery_routes.h"
#include "core/networking/rest_client_http.h"
#include "features/orders_delivery/application/active_orders_use_case.h"
#include "features/orders_delivery/application/assign_partial_order_use_case.h"
#include "features/orders_delivery/application/complete_order_use_case.h"
#include "features/orders_delivery/application/partial_order_upload_pod_use_case.h"
#include "features/orders_delivery/application/report_delivery_issue_usecase.h"
#include "features/orders_delivery/application/resend_customer_otp_usecase.h"
#include "features/orders_delivery/application/scan_order_use_case.h"
#include "features/orders_delivery/application/scan_sub_order_usecase.h"
#include "features/orders_delivery/application/set_on_the_way_usecase.h"
#include "features/orders_delivery/application/wallet_history_use_case.h"
#include "features/orders_delivery/application/wallet_transfer_use_case.h"
#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/view/state/navigator_delivery_feedback.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "core/routing/root_navigator.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/services/device/connectivity_monitor.h"
#include "core/services/realtime/link_restored_source.h"

namespace {

using namespace delivery;

// Builds a use case whose constructor takes one shared repository. The orders repository is the
// default, so a use case over another repository has to name it as the second argument.
template <class UseCase, class Repository = DriverOrdersRepository>
void registerUseCase(ServiceLocator& l) {
    // The locator is captured by reference, here and in the other factories, so it must outlive
    // the rows it holds.
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<Repository>()); });
}

}  // namespace

// The rows for RestClientHttp, Clock, RootNavigator, AppSessionBloc and ConnectivityMonitor are
// used but not registered here, so they must be in the locator before the factories that ask for
// them run.
void registerOrdersDelivery(ServiceLocator& l) {
    l.registerLazySingleton<DriverOrdersDataSource>(
        [&l] { return std::make_shared<DriverOrdersDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<DriverWalletDataSource>(
        [&l] { return std::make_shared<DriverWalletDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<DriverOrdersRepository>([&l] {
        auto remote = l.get<DriverOrdersDataSource>();
        // The clock is passed as an object and not as a shared pointer, so the repository gets no
        // share in its ownership and relies on the registry to keep it.
        return std::make_shared<DriverOrdersRepositoryImpl>(std::move(remote), *l.get<Clock>());
    });
    l.registerLazySingleton<DriverWalletRepository>([&l] {
        auto remote = l.get<DriverWalletDataSource>();
        return std::make_shared<DriverWalletRepositoryImpl>(std::move(remote), *l.get<Clock>());
    });
    // One stream of live delivery changes for the whole run.
    l.registerLazySingleton<DeliveryRealtimeService>(
        [&l] { return std::make_shared<DeliveryRealtimeService>(*l.get<Clock>()); });
    registerUseCase<ActiveOrdersUseCase>(l);
    registerUseCase<ScanOrderUseCase>(l);
    registerUseCase<AssignPartialOrderUseCase>(l);
    registerUseCase<ReportDeliveryIssueUsecase>(l);
    registerUseCase<CompleteOrderUseCase>(l);
    registerUseCase<ResendCustomerOtpUsecase>(l);
    registerUseCase<PartialOrderUploadPodUseCase>(l);
    registerUseCase<SetOnTheWayUsecase>(l);
    registerUseCase<ScanSubOrderUsecase>(l);
    // The wallet use cases name their repository, because the default argument would hand them the
    // orders repository.
    registerUseCase<WalletHistoryUseCase, DriverWalletRepository>(l);
    registerUseCase<WalletTransferUseCase, DriverWalletRepository>(l);
    // One delivery state holder for the run, reset with the session.
    l.registerLazySingleton<OrdersDeliveryBloc>([&l] {
        // The list is positional: its entries must stay in the order of the members of UseCases,
        // and a new use case needs both a row above and a place here.
        OrdersDeliveryBloc::UseCases useCases{l.get<ActiveOrdersUseCase>(),          l.get<AssignPartialOrderUseCase>(),
                                              l.get<CompleteOrderUseCase>(),         l.get<PartialOrderUploadPodUseCase>(),
                                              l.get<ReportDeliveryIssueUsecase>(),   l.get<ResendCustomerOtpUsecase>(),
                                              l.get<ScanOrderUseCase>(),             l.get<ScanSubOrderUsecase>(),
                                              l.get<SetOnTheWayUsecase>(),           l.get<WalletHistoryUseCase>(),
                                              l.get<WalletTransferUseCase>()};
        // Both sources are held as shared pointers first, because the bloc is given plain objects
        // and the deleter below needs owners to keep.
        std::shared_ptr<DeliveryRealtimeService> realtime = l.get<DeliveryRealtimeService>();
        std::shared_ptr<ConnectivityMonitor> connectivity = l.get<ConnectivityMonitor>();
        auto bloc = std::make_shared<OrdersDeliveryBloc>(std::move(useCases), *realtime, *connectivity,
                                                         std::make_shared<NavigatorDeliveryFeedback>(l.get<RootNavigator>()),
                                                         l.get<AppSessionBloc>(), *l.get<Clock>());
        // The link-restored source is attached before the bloc is handed out, so whoever gets the
        // bloc finds it already following.
        bloc->followLinkRestored(linkRestoredSource(l));
        // The streams it listens to outlive it.
        return std::shared_ptr<OrdersDeliveryBloc>(bloc.get(), [bloc, realtime, connectivity](OrdersDeliveryBloc*) mutable {
            // The returned pointer has its own control block whose deleter holds the real owner.
            // Resetting that owner explicitly destroys the bloc while the two captured sources are
            // still alive; leaving it to the destruction of the captures would not fix that order.
            // The lambda is mutable for this reset.
            bloc.reset();
        });
    });
    // One attendance dialog at a time for the run; its button replaces the page with attendance.
    l.registerLazySingleton<AttendanceTrackerModalManager>([&l] {
        return std::make_shared<AttendanceTrackerModalManager>([root = l.get<RootNavigator>()] {
            // The router is asked for when the button is pressed, not when the manager is built.
            // With no router at that moment the press does nothing.
            if (AppRouter* router = root->router()) router->pushReplacement(AppRoute::attendance);
        });
    });
    l.registerLazySingleton<LinkOpener>([] { return std::make_shared<DesktopLinkOpener>(); });
    l.registerLazySingleton<ProofPhotoSource>([] { return defaultProofPhotoSource(); });
    // The pages are installed later, when the route table calls back with a router. That callback
    // also keeps a reference to the locator.
    RouteTable::of(l).add([&l](const RouteContext& c) { installDeliveryRoutes(&c.router, l); });
}
