#pragma once

#include <functional>
#include <memory>

#include "features/global_search/view/global_search_modal.h"

class AdminSessionBloc;
class AppSessionBloc;
class AuthBloc;
class AuthFailureStream;
class Clock;
class LandingBloc;
class OnscreenKeyboardVisibility;
class RootHolders;
class RootNavigator;
class RouteTable;
class SecureStorage;
class SentryClient;
class ServiceLocator;
class SyncDao;
class SyncEngine;
class ThermalPrinterServiceContract;
class TicketPanelServices;
class WebSocketManager;

// What the application root is built with, taken from the registry once by fromRegistry(): its
// own state holders (made at their first read, kept until it closes), the registry's route table,
// the run's clock and readers of the services it wires into its chrome and guard, each asked when
// the root first needs it. A service this build does not register has no reader; the root leaves
// out what needs it.
struct RootServices {
    std::unique_ptr<RootHolders> holders;
    const RouteTable* routes = nullptr;
    std::shared_ptr<Clock> clock;
    bool tablet = false;  // the device's form factor: the design size the screens scale from
    std::shared_ptr<AppSessionBloc> session;
    std::shared_ptr<AuthBloc> auth;  // the root's own sign-in holder
    std::function<std::shared_ptr<AdminSessionBloc>()> admin;
    std::function<std::shared_ptr<RootNavigator>()> navigator;
    std::function<std::shared_ptr<AuthFailureStream>()> authFailures;
    std::function<std::shared_ptr<SyncEngine>()> sync;
    std::function<std::shared_ptr<OnscreenKeyboardVisibility>()> keyboard;
    std::function<std::shared_ptr<SecureStorage>()> secrets;
    std::function<std::shared_ptr<WebSocketManager>()> realtime;  // its first read connects
    std::function<std::shared_ptr<SentryClient>()> errorTracking;
    std::function<std::shared_ptr<SyncDao>()> queuedSales;
    std::function<std::shared_ptr<LandingBloc>()> landing;
    std::function<std::shared_ptr<ThermalPrinterServiceContract>()> printer;
    std::function<GlobalSearchServices()> globalSearch;
    bool notifications = false;  // the bell and the inbox, from the root's holders
    bool ticketChats = false;    // the chat button and its unread flag, from the root's holders
    std::function<std::shared_ptr<TicketPanelServices>()> ticketPanel;

    RootServices();
    RootServices(RootServices&&) noexcept;
    RootServices& operator=(RootServices&&) noexcept;
    ~RootServices();

    // Everything above from the registry; the holders read it too, at each first read.
    static RootServices fromRegistry(ServiceLocator& registry);
};
