/*
 * Runs the end of a shift as a modal sheet, from reading the session's figures to the return to
 * the landing screen. The figures are awaited before anything opens, then the sheet is launched
 * with them and swaps between a summary page and a PIN page. Both pages work on one values object
 * owned by the sheet, so what the summary changes there is what the PIN page sends. When the PIN
 * page reports a closed session, the sheet asks for the terminal's reconciliation, pops its route
 * and navigates after a short delay.
 */
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"

#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/constant/app_localizations.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/application/close_session_use_case.h"
#include "features/point_of_sale/view/close_session/close_session_figures.h"
#include "features/point_of_sale/application/daily_sales_report.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_pin_page.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_summary_page.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_route.h"

QCoro::Task<> CloseSessionModal::show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context,
                                      CloseSessionServices services) {
    if (!gate || !services.session) co_return;
    // The wait for the figures can outlast the calling widget, so it is held weakly and tested
    // again afterwards; a hidden caller gets neither sheet nor message.
    QPointer<QWidget> caller(context);
    const std::shared_ptr<CloseSessionUseCase> session = services.session;
    const Result<std::optional<CloseSessionData>> figures = co_await session->figures();
    if (!caller || !caller->isVisible()) co_return;
    if (!figures) {
        ctx::showSnackBarMessage(caller, QStringLiteral("alert-circle"),
                                 figures.error().message(!ctx::loc(caller).isEnglish()), true);
        co_return;
    }
    // Two levels of result: a failed read was reported above, while a successful read without data
    // means there is no session to close and ends quietly.
    if (!*figures) co_return;
    const CloseSessionData data = **figures;
    // One drain of the outbox, not waited for; the sheet follows the pending count.
    session->pushPending();

    PosDialogModalSheetOptions options;
    options.isDismissible = true;
    options.barrierColor = ctx::colorScheme(caller).outline;
    options.barrierColor->setAlphaF(0.3);
    // Captured by value, because the builder is handed to the launcher and may run after this
    // coroutine has finished.
    options.childBuilder = [gate, figures = data, services](QWidget* under) -> QWidget* {
        return new CloseSessionSheet(gate, figures, services, under);
    };
    // The sheet is on screen once the launcher has pushed it; its end is not waited for.
    detached([](QWidget* on, PosDialogModalSheetOptions sheet) -> QCoro::Task<> {
        // The widget and options come in as parameters, which the coroutine frame keeps. Captures
        // would live in the temporary lambda and be gone after the first suspension.
        co_await showPosDialogModalSheet(on, std::move(sheet));
    }(caller, std::move(options)));
}

// The values start from the opening cash plus the cash payments: 200 and 350 give 550. That sum is
// read in the initializer list, before the body moves data into the summary page.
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
        // The flag folds a burst of layout requests into one queued relayout. It is cleared before
        // relayout() runs, so a request raised by that call can post another. With the sheet as
        // context, the queued call is dropped if the sheet is destroyed first.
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
    // Removing a page from the stack does not delete it; the summary stays a child of the stack
    // and keeps its state for the way back.
    summary_->hide();
    pages_->updateGeometry();
    // Focus comes last, when the page is the current one.
    pin_->employeeField()->setFocus();
}

void CloseSessionSheet::showSummaryPage() {
    // The index is negative after showPinPage() took the summary out; otherwise it is still in the
    // stack and must not be added twice.
    if (pages_->indexOf(summary_) < 0) pages_->insertWidget(0, summary_);
    pages_->setCurrentWidget(summary_);
    if (pin_) {
        pages_->removeWidget(pin_);
        // Deletion is deferred because this slot runs from a signal of the PIN page itself.
        // Clearing the pointer at once makes pinPage() report none in the meantime.
        pin_->deleteLater();
        pin_ = nullptr;
    }
}

void CloseSessionSheet::closed() {
    CloseSessionServices services = services_;
    QPointer<QWidget> self(this);
    // The terminal's day is reconciled; its outcome never stops the way back to the landing screen.
    if (services.nearPay) {
        // Done before the pop, while the sheet can still serve as the context for the lookup. A
        // null result skips the reconciliation.
        if (std::shared_ptr<NearPayBloc> nearPay = services.nearPay(this)) nearPay->add(NearPayReconcile{});
    }
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    Clock* clock = &Clock::required(services.clock, "CloseSessionSheet");
    std::function<void()> go = services.goLanding;
    if (!go) {
        // The router is held weakly because it may be gone when the delay ends; then nothing
        // happens.
        go = [router = QPointer<AppRouter>(AppRouter::maybeOf(this))] {
            if (router) router->go(AppRoute::landing);
        };
    }
    // The wait depends on the clock and the callback passed in, not on the sheet, which may be
    // destroyed before the 250 ms are over. The clock must outlive the wait.
    detached([](Clock* c, std::function<void()> land) -> QCoro::Task<> {
        co_await c->sleep(CloseSessionModal::kLandingDelay);
        land();
    }(clock, std::move(go)));
}
