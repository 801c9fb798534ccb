#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"

#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "core/services/printing/print_platform.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/view/close_session/close_session_figures.h"
#include "features/point_of_sale/view/close_session/daily_sales_report.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_pin_page.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_summary_page.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "core/helpers/service_locator.h"
#include "core/state/root_holders.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

template <class T>
std::shared_ptr<T> registered() {
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}

}  // namespace

CloseSessionServices CloseSessionServices::fromRegistry() {
    CloseSessionServices services;
    services.sessions = registered<SessionDao>();
    services.remote = registered<PosSessionRemoteDataSource>();
    services.orders = registered<OrdersDao>();
    services.sync = registered<SyncDao>();
    services.engine = registered<SyncEngine>();
    if (sl.isRegistered<XReportDataBuilder>() && sl.isRegistered<XReportPdfService>()) {
        services.report = std::make_shared<DailySalesReport>(sl.get<XReportDataBuilder>(), sl.get<XReportPdfService>(),
                                                             services.orders, services.sessions,
                                                             std::make_shared<QtPrintPlatform>());
    }
    services.nearPay = [](QWidget* context) -> std::shared_ptr<NearPayBloc> {
        if (std::shared_ptr<NearPayBloc> held = RootHolders::read<NearPayBloc>(context)) return held;
        return registered<NearPayBloc>();
    };
    return services;
}

QCoro::Task<> CloseSessionModal::show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context) {
    co_await show(std::move(gate), context, CloseSessionServices::fromRegistry());
}

QCoro::Task<> CloseSessionModal::show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context,
                                      CloseSessionServices services) {
    if (!gate || !services.sessions || !services.remote || !services.orders) co_return;
    QPointer<QWidget> caller(context);
    std::shared_ptr<SessionDao> sessions = services.sessions;
    std::shared_ptr<PosSessionRemoteDataSource> remote = services.remote;
    std::shared_ptr<OrdersDao> orders = services.orders;
    std::optional<CloseSessionData> data = co_await close_session_figures::load(*sessions, *remote, *orders);
    if (!data || !caller || !caller->isVisible()) co_return;
    // One drain of the outbox, not waited for; the sheet follows the pending count.
    if (services.engine) detached(services.engine->triggerPush());

    PosDialogModalSheetOptions options;
    options.isDismissible = true;
    options.barrierColor = ctx::colorScheme(caller).outline;
    options.barrierColor->setAlphaF(0.3);
    options.childBuilder = [gate, figures = *data, services](QWidget* under) -> QWidget* {
        return new CloseSessionSheet(gate, figures, services, under);
    };
    // The sheet is on screen once the launcher has pushed it; its end is not waited for.
    detached([](QWidget* on, PosDialogModalSheetOptions sheet) -> QCoro::Task<> {
        co_await showPosDialogModalSheet(on, std::move(sheet));
    }(caller, std::move(options)));
}

CloseSessionSheet::CloseSessionSheet(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionData data,
                                     CloseSessionServices services, QWidget* parent)
    : QWidget(parent), gate_(std::move(gate)), services_(std::move(services)),
      values_(new CloseSessionValues(data.openingCashAmount + data.cashPaymentsTotal, this)),
      pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("closeSessionSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pages_);
    summary_ = new CloseSessionSummaryPage(*values_, std::move(data), services_, pages_);
    pages_->addWidget(summary_);
    connect(summary_, &CloseSessionSummaryPage::closeRequested, this, &CloseSessionSheet::showPinPage);
}

CloseSessionSheet::~CloseSessionSheet() = default;

bool CloseSessionSheet::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The figures and fonts settle after the sheet is placed: its route takes the new height.
    if (event->type() == QEvent::LayoutRequest && !relayoutPosted_) {
        relayoutPosted_ = true;
        QMetaObject::invokeMethod(this, [this] {
            relayoutPosted_ = false;
            if (ModalRoute* route = ModalRoute::enclosing(this); route && !route->isClosing()) route->relayout();
        }, Qt::QueuedConnection);
    }
    return handled;
}

CloseSessionPinPage* CloseSessionSheet::pinPage() const { return pin_.data(); }

bool CloseSessionSheet::onPinPage() const { return pin_ && pages_->currentWidget() == pin_.data(); }

void CloseSessionSheet::showPinPage() {
    if (!values_->closeEnabled()) return;
    // Built anew each time, so it starts empty; the old one (and its PIN) goes.
    if (pin_) pin_->deleteLater();
    pin_ = new CloseSessionPinPage(gate_, *values_, pages_);
    pages_->addWidget(pin_);
    connect(pin_, &CloseSessionPinPage::backRequested, this, &CloseSessionSheet::showSummaryPage);
    connect(pin_, &CloseSessionPinPage::closed, this, &CloseSessionSheet::closed);
    pages_->setCurrentWidget(pin_);
    // The sheet takes the height of the page it shows: the summary waits outside the stack.
    pages_->removeWidget(summary_);
    summary_->hide();
    pages_->updateGeometry();
    pin_->employeeField()->setFocus();
}

void CloseSessionSheet::showSummaryPage() {
    if (pages_->indexOf(summary_) < 0) pages_->insertWidget(0, summary_);
    pages_->setCurrentWidget(summary_);
    if (pin_) {
        pages_->removeWidget(pin_);
        pin_->deleteLater();
        pin_ = nullptr;
    }
}

void CloseSessionSheet::closed() {
    CloseSessionServices services = services_;
    QPointer<QWidget> self(this);
    // The terminal's day is reconciled; its outcome never stops the way back to the landing screen.
    if (services.nearPay) {
        if (std::shared_ptr<NearPayBloc> nearPay = services.nearPay(this)) nearPay->add(NearPayReconcile{});
    }
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    Clock* clock = services.clock ? services.clock : &Clock::system();
    std::function<void()> go = services.goLanding ? services.goLanding : [] {
        if (AppRouter* router = NavigationService::navigator()) router->go(AppRoute::landing);
    };
    detached([](Clock* c, std::function<void()> land) -> QCoro::Task<> {
        co_await c->sleep(CloseSessionModal::kLandingDelay);
        land();
    }(clock, std::move(go)));
}
