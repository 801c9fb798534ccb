#include "features/chats/chats_registration.h"

#include "features/chats/view/tenant_data_bloc.h"
#include "features/chats/view/ticket_chat_bloc.h"
#include "core/helpers/service_locator.h"

void registerChats(ServiceLocator& l) {
    l.registerLazySingleton<TicketChatBloc>([] { return std::make_shared<TicketChatBloc>(); });
    l.registerFactory<TenantDataBloc>([] { return std::make_shared<TenantDataBloc>(); });
}
