#pragma once

#include <memory>

#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"

class ActivePosSessionUseCase;
class Clock;
class CreateOrderUseCase;
class DataReloadUseCase;
class LastOrderSequenceUseCase;
class NearPayBloc;
class NearPayServiceContract;
class OrderFinalizer;
class PosCatalogBloc;
class PosCustomersBloc;
class PosOrdersBloc;
class PosScannerBloc;
class ReprintReceiptUseCase;
class SessionSnapshotSource;
class ThermalPrinterServiceContract;
class WatchCatalogUseCase;

// What the point of sale's routes build their screens over: the run's state holders and use
// cases. The feature's registration looks every one up when it is made, so a missing
// registration fails there, naming the type; tests fill only what their screen needs.
struct PosRouteServices {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<PosCatalogBloc> catalog;
    std::shared_ptr<PosCustomersBloc> customers;
    std::shared_ptr<PosScannerBloc> scanner;
    std::shared_ptr<WatchCatalogUseCase> catalogUseCase;
    std::shared_ptr<NearPayBloc> nearPay;
    std::shared_ptr<NearPayServiceContract> terminal;
    std::shared_ptr<OrderFinalizer> finalizer;
    std::shared_ptr<CreateOrderUseCase> createOrder;
    std::shared_ptr<ActivePosSessionUseCase> activeSession;
    std::shared_ptr<LastOrderSequenceUseCase> lastSequence;
    std::shared_ptr<DataReloadUseCase> reload;
    std::shared_ptr<SessionSnapshotSource> snapshots;
    std::shared_ptr<ReprintReceiptUseCase> reprint;
    std::shared_ptr<ThermalPrinterServiceContract> printer;
    CloseSessionServices closeSession;
    std::shared_ptr<Clock> clock;  // the run's; every screen needs it
};
