/*
 * Tells the service locator how to build the chats feature, from the data source through the
 * repository and the use cases up to the ticket bloc and the services its screens receive. The
 * rows are lambdas that fetch their own dependencies from the locator when they run, so a
 * dependency has to be registered by then, not before its row. They hold the locator by reference
 * and must not run after it is gone.
 */
#include "features/chats/chats_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/bearer_tokens.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "features/chats/application/ticket_form_options.h"
#include "core/networking/rest_client_http.h"
#include "features/chats/data/datasources/tickets_data_source.h"
#include "features/chats/data/repositories/ticket_chat_repository_impl.h"
#include "features/attendance/api/attendance_data_source.h"
#include "features/chats/view/pages/ticket_panel_services.h"
#include "features/chats/view/state/tenant_data_bloc.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

namespace {

// Fits only use cases whose constructor takes the ticket repository alone.
template <class UseCase>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<TicketChatRepository>()); });
}

}  // namespace

void registerChats(ServiceLocator& l) {
    l.registerLazySingleton<TicketsDataSource>(
        [&l] { return std::make_shared<TicketsDataSourceImpl>(l.get<RestClientHttp>(), l.get<BearerTokens>()); });
    l.registerLazySingleton<TicketChatRepository>(
        [&l] { return std::make_shared<TicketChatRepositoryImpl>(l.get<TicketsDataSource>()); });
    registerUseCase<FetchTicketUsecase>(l);
    registerUseCase<FetchChatsUsecase>(l);
    registerUseCase<SendChatUsecase>(l);
    registerUseCase<MarkChatAsReadUsecase>(l);
    registerUseCase<CreateTicketUsecase>(l);
    registerUseCase<TenantEmployeeSearchUseCase>(l);
    l.registerLazySingleton<TicketChatBloc>([&l] {
        // The use cases are passed by position, so their order must match what UseCases expects.
        TicketChatBloc::UseCases useCases{l.get<CreateTicketUsecase>(), l.get<FetchChatsUsecase>(),
                                          l.get<FetchTicketUsecase>(), l.get<MarkChatAsReadUsecase>(),
                                          l.get<SendChatUsecase>()};
        return std::make_shared<TicketChatBloc>(std::move(useCases), l.get<AppSessionBloc>(), *l.get<Clock>());
    });
    // What the panel's screens are handed: the root's holder (the registry's one instance) and
    // what the creation form offers, over the tickets and attendance sources.
    l.registerLazySingleton<TicketPanelServices>([&l] {
        // The check runs when the services are built, not when this row is added, so the
        // attendance feature may register after chats. Without it the options get a null source
        // and offer no reporters.
        auto options = std::make_shared<TicketFormOptions>(
            l.get<TicketsDataSource>(), l.isRegistered<AttendanceDataSource>() ? l.get<AttendanceDataSource>() : nullptr);
        // The clock goes in as a raw pointer without a share in its ownership, so the registry has
        // to keep it alive for as long as the services use it.
        return std::make_shared<TicketPanelServices>(
            TicketPanelServices{l.get<TicketChatBloc>(), std::move(options), l.get<Clock>().get()});
    });
    // Registered as a factory, unlike the rows above, so a caller gets a bloc of its own over the
    // shared use case.
    l.registerFactory<TenantDataBloc>([&l] { return std::make_shared<TenantDataBloc>(l.get<TenantEmployeeSearchUseCase>()); });
}
