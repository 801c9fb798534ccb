#include "features/point_of_sale/view/pages/pos_shell_route.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/sync/engine/sync_engine.h"
#include "features/landing/api/printer_config_modal.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pages/payment_collection_pane.h"
#include "features/point_of_sale/view/pages/pos_payment_pane.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/quick_actions_bar.h"
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"
#include "core/helpers/service_locator.h"

namespace {

template <class T>
std::shared_ptr<T> optional(ServiceLocator& l) {
    try {
        return l.isRegistered<T>() ? l.get<T>() : nullptr;
    } catch (const std::exception&) {
        return nullptr;  // a dependency of it is missing in this build
    }
}

// Keeps shared objects alive as long as the page.
struct KeepAlive : QObject {
    KeepAlive(QObject* owner, std::vector<std::shared_ptr<void>> held) : QObject(owner), held_(std::move(held)) {}
    std::vector<std::shared_ptr<void>> held_;
};

}  // namespace

QWidget* buildPosShellPage(AppRouter* router, ServiceLocator& l, std::shared_ptr<PosSessionGateBloc> gate) {
    std::shared_ptr<PosOrdersBloc> orders = l.get<PosOrdersBloc>();
    std::shared_ptr<PosCatalogBloc> catalog = l.get<PosCatalogBloc>();
    std::shared_ptr<PosCustomersBloc> customers = optional<PosCustomersBloc>(l);
    std::shared_ptr<PosScannerBloc> scanner = optional<PosScannerBloc>(l);
    if (!gate) gate = optional<PosSessionGateBloc>(l);
    std::shared_ptr<AppDatabase> database = optional<AppDatabase>(l);
    std::shared_ptr<SessionDao> sessions = optional<SessionDao>(l);
    std::shared_ptr<SyncEngine> sync = optional<SyncEngine>(l);
    std::shared_ptr<SyncDao> syncDao = optional<SyncDao>(l);
    std::shared_ptr<TrustedTimeService> time = optional<TrustedTimeService>(l);
    std::shared_ptr<AppSessionBloc> session = optional<AppSessionBloc>(l);
    std::shared_ptr<NearPayBloc> nearPay = optional<NearPayBloc>(l);

    PosShellDependencies d;
    d.orders = orders.get();
    d.catalog = catalog.get();
    d.customers = customers.get();
    d.scanner = scanner.get();
    d.sessionGate = gate.get();
    if (database)
        d.lastSequence = [database, time, session]() -> QCoro::Task<qint64> {
            const QDateTime now = time ? time->now() : QDateTime::currentDateTime();
            std::optional<QString> code = ReferenceNumberGenerator::referenceCodeOf(session.get());
            std::optional<QString> legacy = ReferenceNumberGenerator::locationCodeOf(session.get());
            co_return co_await ReferenceNumberGenerator::lastSequence(*database, now, std::move(code), std::move(legacy));
        };
    if (sessions)
        d.cashierInfo = [sessions]() -> QCoro::Task<std::optional<QString>> {
            const std::optional<db::PosSession> open = co_await sessions->getActiveSession();
            co_return open ? open->cashierInfo : std::nullopt;
        };
    if (sync && syncDao) {
        d.reload = ReloadDataSource::of(sync, syncDao);
        d.bootstrapPhase = [sync](QObject* context, std::function<void(const QString&)> onValue) {
            return sync->watchBootstrapPhase(context, std::move(onValue));
        };
    }
    d.paymentPane = [orders, nearPay, sessions](QWidget* parent) -> QWidget* {
        return new PaymentPane(*orders, nearPay.get(), sessions.get(), parent);
    };
    if (l.isRegistered<OrderFinalizer>() && l.isRegistered<NearPayBloc>()) {
        d.collectionPane = [&l](QWidget* parent) {
            return new PaymentCollectionPane(PaymentCollectionPane::Dependencies::fromRegistry(l), parent);
        };
    }
    if (gate)
        d.closeSession = [gate](QWidget* context) { return CloseSessionModal::show(gate, context); };
    d.printerSettings = [](QWidget* context) { return PrinterConfigModal::show(context); };
    QPointer<AppRouter> guard(router);
    d.popRoute = [guard] {
        if (guard) guard->maybePop();
    };
    d.go = [guard](AppRoute route) {
        if (guard) guard->go(route);
    };
    d.scannerView = [&l, go = d.go](QWidget* parent, bool narrow) -> QWidget* {
        auto actions = [go](QWidget* bar) -> QWidget* { return new QuickActionsBar(go, bar); };
        if (QWidget* overlay = makeScannerOverlay(l, narrow, parent, actions)) return overlay;
        return new QWidget(parent);
    };
    auto* page = new PosShellPage(std::move(d));
    new KeepAlive(page, {orders, catalog, customers, scanner, gate, database, sessions, sync, syncDao, time, session, nearPay});
    return page;
}
