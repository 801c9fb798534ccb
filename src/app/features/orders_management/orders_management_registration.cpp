/*
 * Registers the orders feature in the service locator and puts its page on the orders route. Data
 * sources feed the repositories, these feed the use cases, and the use cases feed a bloc together
 * with the live service and the option fetchers. The factories look up what they need only when
 * they run, so their order here is free, but RestClientHttp and Clock must be registered elsewhere
 * before first use. The page builder gathers a bloc and the other services for a page, and the
 * route adds the search query and any orders found.
 */
#include "features/orders_management/orders_management_registration.h"

#include <QNetworkAccessManager>

#include "core/helpers/clock.h"
#include "core/networking/network_transport.h"
#include "core/networking/rest_client_http.h"
#include "features/orders_management/application/assign_sub_order_driver_use_case.h"
#include "features/orders_management/application/complete_order_use_case.h"
#include "features/orders_management/application/confirm_availability_use_case.h"
#include "features/orders_management/application/create_sub_orders_use_case.h"
#include "features/orders_management/application/fetch_drivers_use_case.h"
#include "features/orders_management/application/fetch_order_detail_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/application/resend_otp_use_case.h"
#include "features/orders_management/application/return_order_use_case.h"
#include "features/orders_management/application/set_order_ready_use_case.h"
#include "features/orders_management/application/set_sub_ready_use_case.h"
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "features/orders_management/data/services/order_document_fetcher.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/data/services/orders_options_fetcher.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/utils/order_thermal_receipt.h"
#include "core/helpers/service_locator.h"
#include "core/services/realtime/link_restored_source.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "features/global_search/api/global_search_prefill.h"
#include <QPointer>

namespace {

// A use case over the registered orders repository.
template <class UseCase, class Repository = OrdersRepository>
void registerUseCase(ServiceLocator& l) {
    // The lambda keeps a reference to the locator, so the locator must outlive it. The repository
    // is looked up when the use case is made, not now.
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<Repository>()); });
}

// Declared ahead because registerOrdersManagement calls it before its body appears; the unnamed
// namespace at the end is the same one as this.
void addOrdersRoute(ServiceLocator& l);

}  // namespace

void registerOrdersManagement(ServiceLocator& l) {
    l.registerLazySingleton<OrdersRemoteDataSource>(
        [&l] { return std::make_shared<OrdersRemoteDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<OrdersConfigRemoteDataSource>(
        [&l] { return std::make_shared<OrdersConfigRemoteDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<OrdersRepository>(
        [&l] { return std::make_shared<OrdersRepositoryImpl>(l.get<OrdersRemoteDataSource>()); });
    l.registerLazySingleton<OrdersConfigRepository>(
        [&l] { return std::make_shared<OrdersConfigRepositoryImpl>(l.get<OrdersConfigRemoteDataSource>()); });
    // The configuration has its own repository, so the default OrdersRepository is replaced here.
    registerUseCase<GetOrderConfigUseCase, OrdersConfigRepository>(l);
    registerUseCase<FetchOrdersUseCase>(l);
    registerUseCase<FetchOrderDetailUseCase>(l);
    registerUseCase<FetchDriversUseCase>(l);
    registerUseCase<ConfirmAvailabilityUseCase>(l);
    registerUseCase<CreateSubOrdersUseCase>(l);
    registerUseCase<SetOrderReadyUseCase>(l);
    registerUseCase<CompleteOrderUseCase>(l);
    registerUseCase<ResendOtpUseCase>(l);
    registerUseCase<SetSubReadyUseCase>(l);
    registerUseCase<ReturnOrderUseCase>(l);
    registerUseCase<AssignSubOrderDriverUseCase>(l);
    // One stream of live order changes for the whole run.
    l.registerLazySingleton<OrdersRealtimeService>([&l] { return std::make_shared<OrdersRealtimeService>(*l.get<Clock>()); });
    // The one minute beat of every order flag on screen.
    l.registerLazySingleton<OrderFlagTicker>([&l] { return std::make_shared<OrderFlagTicker>(*l.get<Clock>()); });
    // Invoices and waybills come from signed links on their own plain transport, never with the
    // REST client's tokens.
    l.registerLazySingleton<OrderDocumentFetcher>([&l] {
        // A registered NetworkTransport makes the manager, otherwise a plain one is created.
        // Either way it ends in a shared pointer that is moved into the fetcher, so this factory
        // keeps no hold on it.
        std::shared_ptr<QNetworkAccessManager> network =
            l.isRegistered<NetworkTransport>() ? l.get<NetworkTransport>()->make() : std::make_unique<QNetworkAccessManager>();
        return std::make_shared<OrderDocumentFetcher>(std::move(network));
    });
    // A new state holder for every orders page.
    l.registerFactory<OrdersBloc>([&l] {
        // A new use case needs two steps, its registration above and its assignment here; it
        // reaches the bloc only through this struct.
        OrdersBloc::UseCases cases;
        cases.getOrderConfig = l.get<GetOrderConfigUseCase>();
        cases.fetchOrders = l.get<FetchOrdersUseCase>();
        cases.fetchDrivers = l.get<FetchDriversUseCase>();
        cases.confirmAvailability = l.get<ConfirmAvailabilityUseCase>();
        cases.createSubOrders = l.get<CreateSubOrdersUseCase>();
        cases.completeOrder = l.get<CompleteOrderUseCase>();
        cases.resendOtp = l.get<ResendOtpUseCase>();
        cases.returnOrder = l.get<ReturnOrderUseCase>();
        cases.fetchOrderDetail = l.get<FetchOrderDetailUseCase>();
        auto realtime = l.get<OrdersRealtimeService>();
        cases.setOrderReady = l.get<SetOrderReadyUseCase>();
        cases.setSubReady = l.get<SetSubReadyUseCase>();
        cases.assignSubOrderDriver = l.get<AssignSubOrderDriverUseCase>();
        // The split form's option sources, over the one REST client.
        const auto client = l.get<RestClientHttp>();
        OrdersBloc::SeedFetchers seeds{ordersOptionsFetcher(client), driverCountsOptionsFetcher(client)};
        return std::make_shared<OrdersBloc>(std::move(cases), std::move(realtime), std::move(seeds));
    });
    // Only adds a callback to the route table; the page itself is built when the route asks for
    // it.
    addOrdersRoute(l);
}

OrdersPageBuilder ordersPageBuilder(ServiceLocator& l) {
    // The makers are called inside the returned lambda, so each page looks its services up anew: a
    // fresh bloc from its factory, but the same ticker and document fetcher.
    const std::function<std::shared_ptr<OrdersBloc>()> bloc = makerOf<OrdersBloc>(l);
    const std::function<std::shared_ptr<OrderFlagTicker>()> ticker = makerOf<OrderFlagTicker>(l);
    const std::function<std::shared_ptr<OrderDocumentFetcher>()> documents = makerOf<OrderDocumentFetcher>(l);
    const std::function<std::shared_ptr<Clock>()> clock = makerOf<Clock>(l);
    const std::function<std::shared_ptr<RestClientHttp>()> client = makerOf<RestClientHttp>(l);
    // Taken once here and copied into each page, unlike the services behind the makers above.
    LinkRestoredSource linkRestored = linkRestoredSource(l);
    // Captures by value, since the builder is used after this function has returned and references
    // to its locals would dangle.
    return [=](std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed,
               std::function<void()> goBack) -> QWidget* {
        // The page gets a bare pointer to the ticker, and the shared pointer from the maker ends
        // with this statement. The locator's singleton keeps the ticker alive; registered as a
        // factory it would be gone before the page used it.
        OrdersPageServices services{bloc(), ticker().get(), std::move(goBack), {}};
        // The action buttons' needs: documents, the ticket printer, the run's clock and the split
        // form's option sources (the page fills in its state holder).
        services.actions.viewer.fetcher = documents();
        services.actions.printTicket = [](QWidget* context, OrderPtr order) {
            return printOrderThermalReceipt(context, std::move(order));
        };
        // A bare pointer again, so the registered clock must outlive the page.
        services.actions.clock = clock().get();
        const std::shared_ptr<RestClientHttp> rest = client();
        services.actions.locationOptions = ordersOptionsFetcher(rest);
        services.actions.driverCountOptions = driverCountsOptionsFetcher(rest);
        services.linkRestored = linkRestored;
        // No parent is passed here, so whoever calls the builder takes charge of the widget.
        return new OrdersPage(std::move(services), std::move(initialQuery), std::move(seed));
    };
}

namespace {

// The orders page of one visit, with the command palette's query and, when it found them, orders.
void addOrdersRoute(ServiceLocator& l) {
    RouteTable::of(l).add([&l](const RouteContext& c) {
        const OrdersPageBuilder build = ordersPageBuilder(l);
        // Becomes null when the router is destroyed, so the back action of a page that outlives it
        // does nothing.
        QPointer<AppRouter> navigator(&c.router);
        c.router.setPageBuilder(AppRoute::orders, [build, navigator](const RouteMatch& m) -> QWidget* {
            const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
            // A visit without a prefill gives no query at all, which differs from a prefill with
            // an empty one.
            std::optional<QString> query = prefill ? std::optional<QString>(prefill->query) : std::nullopt;
            std::optional<OrderResponseEntity> seed;
            // The held type must match exactly. An empty payload or another type leaves the seed
            // none, while any_cast without this check would throw std::bad_any_cast.
            if (prefill && prefill->payload.type() == typeid(OrderResponseEntity))
                seed = std::any_cast<OrderResponseEntity>(prefill->payload);
            return build(std::move(query), std::move(seed), [navigator] {
                if (navigator) navigator->go(AppRoute::landing);
            });
        });
    });
}

}  // namespace
