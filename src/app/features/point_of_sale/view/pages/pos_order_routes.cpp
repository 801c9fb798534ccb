#include "features/point_of_sale/view/pages/pos_order_routes.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/view/pages/order_details_page.h"
#include "features/point_of_sale/view/pages/order_history_table_page.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

// Builds the PDF, then hands it to the receipt printer; none is configured on this build yet.
void printReprint(QWidget* context, ReceiptData data, std::shared_ptr<ReceiptPdfService> pdf) {
    auto run = [](QPointer<QWidget> page, ReceiptData receipt, std::shared_ptr<ReceiptPdfService> service) -> QCoro::Task<> {
        try {
            if (service) co_await service->generate(std::move(receipt));
        } catch (const std::exception&) {
        }
        if (!page) co_return;
        ctx::showSnackBarMessage(page, QStringLiteral("alert-circle"),
                                 ctx::tr2(page, "Printer not configured", "الطابعة غير مهيأة"), true);
    };
    detached(run(QPointer<QWidget>(context), std::move(data), std::move(pdf)));
}

QWidget* historyPage(AppRouter* router, ServiceLocator& l) {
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
    return new OrderHistoryTablePage(*l.get<CreateOrderUseCase>(), *l.get<SessionDao>(), std::move(options));
}

}  // namespace

void installPosOrderRoutes(AppRouter* router, ServiceLocator& l) {
    router->setPageBuilder(AppRoute::posOrderHistory, [router, &l](const RouteMatch&) { return historyPage(router, l); });
    router->setPageBuilder(AppRoute::posOrderDetails, [router, &l](const RouteMatch& m) -> QWidget* {
        std::optional<PosOrderEntity> order = m.extraAs<PosOrderEntity>();
        std::optional<qint64> id = order ? std::optional<qint64>(order->id) : std::nullopt;
        if (!id) {
            bool ok = false;
            const qint64 queried = m.query.queryItemValue(QStringLiteral("id")).toLongLong(&ok);
            if (ok) id = queried;
        }
        if (!id) return historyPage(router, l);
        QPointer<AppRouter> guard(router);
        OrderDetailsPage::Options options;
        options.onBack = [guard] {
            if (guard) guard->maybePop();
        };
        std::shared_ptr<AppSessionBloc> session = l.isRegistered<AppSessionBloc>() ? l.get<AppSessionBloc>() : nullptr;
        options.session = [session]() -> AppSessionSnapshotPtr { return session ? session->state().snapshot : nullptr; };
        std::shared_ptr<ReceiptPdfService> pdf = l.isRegistered<ReceiptPdfService>() ? l.get<ReceiptPdfService>() : nullptr;
        options.printReceipt = [pdf](QWidget* context, ReceiptData data) { printReprint(context, std::move(data), pdf); };
        return new OrderDetailsPage(*l.get<CreateOrderUseCase>(), *id, std::move(order), std::move(options));
    });
}
