#include "features/point_of_sale/view/pages/pos_order_routes.h"

#include <QPointer>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/reprint_receipt_use_case.h"
#include "features/point_of_sale/view/pages/order_details_page.h"
#include "features/point_of_sale/view/pages/order_history_table_page.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

// The services live as long as the page that uses them.
void keepAlive(QObject* page, std::shared_ptr<const PosRouteServices> services) {
    QObject::connect(page, &QObject::destroyed, [services] {});
}

// Builds the PDF, then hands it to the receipt printer; none is configured on this build yet.
void printReprint(QWidget* context, ReceiptData data, std::shared_ptr<ReprintReceiptUseCase> reprint) {
    auto run = [](QPointer<QWidget> page, ReceiptData receipt,
                  std::shared_ptr<ReprintReceiptUseCase> document) -> QCoro::Task<> {
        if (document) co_await (*document)(std::move(receipt));  // made, not printed yet
        if (!page) co_return;
        ctx::showSnackBarMessage(page, QStringLiteral("alert-circle"),
                                 ctx::tr2(page, "Printer not configured", "الطابعة غير مهيأة"), true);
    };
    detached(run(QPointer<QWidget>(context), std::move(data), std::move(reprint)));
}

QWidget* historyPage(AppRouter* router, const std::shared_ptr<const PosRouteServices>& services) {
    QPointer<AppRouter> guard(router);
    OrderHistoryTablePage::Options options;
    options.onBack = [guard] {
        if (guard) guard->maybePop();
    };
    options.onOpenOrder = [guard](const PosOrderEntity& order) {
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
        options.session = [snapshots]() -> AppSessionSnapshotPtr {
            return snapshots ? snapshots->currentSnapshot() : nullptr;
        };
        std::shared_ptr<ReprintReceiptUseCase> reprint = services->reprint;
        options.printReceipt = [reprint](QWidget* context, ReceiptData data) {
            printReprint(context, std::move(data), reprint);
        };
        auto* page = new OrderDetailsPage(*services->createOrder, *id, std::move(order), std::move(options));
        keepAlive(page, services);
        return page;
    });
}
