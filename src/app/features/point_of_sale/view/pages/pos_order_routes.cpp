/*
 * Gives the router a page builder for the order history route and one for the order details route.
 * The history page opens an order by pushing the details route with the order attached; the
 * details builder takes that order, or an id from the query, and falls back to the history page
 * when it has neither. Callbacks given to the pages hold the router through a guarded pointer and
 * the services through shared pointers, so neither depends on who goes first. Reprinting runs as a
 * detached coroutine that turns receipt data into a PDF and then hands it to the printer.
 */
#include "features/point_of_sale/view/pages/pos_order_routes.h"

#include <QPointer>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/application/reprint_receipt_use_case.h"
#include "features/point_of_sale/view/helpers/pos_receipt_actions.h"
#include "features/point_of_sale/view/pages/order_details_page.h"
#include "features/point_of_sale/view/pages/order_history_table_page.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

namespace {

// The services live as long as the page that uses them.
void keepAlive(QObject* page, std::shared_ptr<const PosRouteServices> services) {
    // The empty lambda does its work by its capture: the connection holds one reference to the
    // services, and Qt drops the connection, and with it the reference, once the page is
    // destroyed.
    QObject::connect(page, &QObject::destroyed, [services] {});
}

// Builds the PDF, then prints it on the configured receipt printer, which tells how it went; a
// document that cannot be made shows its failure.
void printReprint(QWidget* context, ReceiptData data, std::shared_ptr<ReprintReceiptUseCase> reprint,
                  std::shared_ptr<ThermalPrinterServiceContract> printer) {
    // Everything goes in as a parameter and nothing as a capture: parameters are copied into the
    // coroutine's frame, while captures would die with the lambda object when this function
    // returns.
    auto run = [](QPointer<QWidget> page, ReceiptData receipt, std::shared_ptr<ReprintReceiptUseCase> document,
                  std::shared_ptr<ThermalPrinterServiceContract> service) -> QCoro::Task<> {
        std::optional<PrintableDocument> made;
        // Without a reprint use case `made` stays empty and the print step is still run, with no
        // document.
        if (document) {
            Result<PrintableDocument> result = co_await (*document)(std::move(receipt));
            // The page may have been closed while the PDF was being built, and the message below
            // needs it for both language and place.
            if (!page) co_return;
            if (!result) {
                showCustomSnackBarOverlay(page, result.error().message(ctx::isAr(page)), true);
                co_return;
            }
            made = std::move(*result);
        }
        co_await PosReceiptActions::printReceipt(page, service.get(), std::move(made));
    };
    detached(run(QPointer<QWidget>(context), std::move(data), std::move(reprint), std::move(printer)));
}

QWidget* historyPage(AppRouter* router, const std::shared_ptr<const PosRouteServices>& services) {
    QPointer<AppRouter> guard(router);
    OrderHistoryTablePage::Options options;
    options.onBack = [guard] {
        if (guard) guard->maybePop();
    };
    options.onOpenOrder = [guard](const PosOrderEntity& order) {
        // The order is copied into the coroutine, since the reference the page passes need not
        // outlive this call.
        if (guard) detached([](QPointer<AppRouter> r, PosOrderEntity o) -> QCoro::Task<> {
            if (r) co_await r->push(AppRoute::posOrderDetails, std::any(o));
        }(guard, order));
    };
    auto* page = new OrderHistoryTablePage(*services->createOrder, *services->activeSession, std::move(options));
    keepAlive(page, services);
    return page;
}

}  // namespace

void installPosOrderRoutes(AppRouter* router, std::shared_ptr<const PosRouteServices> services) {
    router->setPageBuilder(AppRoute::posOrderHistory,
                           [router, services](const RouteMatch&) { return historyPage(router, services); });
    router->setPageBuilder(AppRoute::posOrderDetails, [router, services](const RouteMatch& m) -> QWidget* {
        // An attached order wins over the query. Without one, `id=42` gives 42, while a missing or
        // non-numeric value leaves `ok` false and the id empty.
        std::optional<PosOrderEntity> order = m.extraAs<PosOrderEntity>();
        std::optional<qint64> id = order ? std::optional<qint64>(order->id) : std::nullopt;
        if (!id) {
            bool ok = false;
            const qint64 queried = m.query.queryItemValue(QStringLiteral("id")).toLongLong(&ok);
            if (ok) id = queried;
        }
        if (!id) return historyPage(router, services);
        QPointer<AppRouter> guard(router);
        OrderDetailsPage::Options options;
        options.onBack = [guard] {
            if (guard) guard->maybePop();
        };
        std::shared_ptr<SessionSnapshotSource> snapshots = services->snapshots;
        // The snapshot is fetched at each call, so the page sees the session as it is then and not
        // as it was when the page was built.
        options.session = [snapshots]() -> AppSessionSnapshotPtr {
            return snapshots ? snapshots->currentSnapshot() : nullptr;
        };
        std::shared_ptr<ReprintReceiptUseCase> reprint = services->reprint;
        std::shared_ptr<ThermalPrinterServiceContract> printer = services->printer;
        options.printReceipt = [reprint, printer](QWidget* context, ReceiptData data) {
            printReprint(context, std::move(data), reprint, printer);
        };
        // `id` was taken from the order above, so moving the order out here is fine. The order is
        // empty when the page was reached by id alone.
        auto* page = new OrderDetailsPage(*services->createOrder, *id, std::move(order), std::move(options));
        keepAlive(page, services);
        return page;
    });
}
