#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/point_of_sale/application/order_finalization.h"
#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/cancel_payment_dialog.h"

class AppActionButton;
class ClockTimer;
class NearPayServiceContract;
class QBoxLayout;
class QFrame;
class QStackedWidget;
class CollectionLeftPane;
class CollectionStepView;
class CollectionNarrowView;

// Collects the shown tab's tenders one at a time in list order: a cash step waits for the
// cashier's confirmation, a card step runs the terminal through its state holder with a 30 s
// watchdog. After the last step the sale is finalised by the run's `OrderFinalizer` (which goes on
// if the pane goes away); once the tab holds its receipt the success pane shows. The pane keeps no
// copy of the tenders: each render reads the shown tab.
class PaymentCollectionPane : public QWidget {
public:
    static constexpr std::chrono::milliseconds kStepTimeout{30'000};
    static constexpr std::chrono::milliseconds kRetryCooldown{5'000};
    static constexpr std::chrono::milliseconds kDismissLimit{5'000};
    static constexpr std::chrono::milliseconds kApprovedPause{1'200};
    static constexpr int kWideFrom = 920;

    // What the success pane is given.
    struct SuccessInputs {
        std::shared_ptr<const ReceiptData> receipt;
        std::optional<PrintableDocument> pdf;
        QString orderId;
        QString referenceNumber;
        bool narrow = false;
    };
    // Without one, the pane makes `PaymentSuccessPane`.
    using SuccessPaneFactory = std::function<QWidget*(const SuccessInputs& inputs, QWidget* parent)>;
    // Opens the cancellation dialog for the tab; none when it was closed without an answer. Without
    // one, the pane opens `showCancelPaymentDialog` with its holders.
    using CancelDialog =
        std::function<QCoro::Task<std::optional<CancelDialogResult>>(QWidget* context, SectionState tab)>;

    struct Dependencies {
        PosOrdersBloc* orders = nullptr;
        NearPayBloc* nearPay = nullptr;
        std::shared_ptr<NearPayServiceContract> terminal;  // dismissed when a card step times out
        std::shared_ptr<OrderFinalizer> finalizer;
        Clock* clock = nullptr;  // the run's; required
        CancelDialog cancelDialog;
        SuccessPaneFactory successPane;

    };

    // What the right pane (or the narrow view's card) shows.
    enum class Content { nothing, success, progress, cardApproved, cardWaiting, cash, error };

    explicit PaymentCollectionPane(Dependencies dependencies, QWidget* parent = nullptr);
    ~PaymentCollectionPane() override;

    Content content() const { return content_; }
    bool isWideLayout() const { return width() >= kWideFrom; }
    int startedStepIndex() const { return startedStepIndex_; }
    bool retryCooldown() const { return retryCooldown_; }
    bool retryPending() const { return retryPending_; }
    bool showsCardSuccess() const { return showCardSuccess_; }
    bool isFinalizing() const { return isFinalizing_; }
    bool hasStepTimer() const { return timeoutTimer_ != nullptr; }
    QString referenceNumber() const { return referenceNumber_; }
    const std::optional<PrintableDocument>& receiptPdf() const { return receiptPdf_; }

    // The actions, as the buttons run them.
    void onCashConfirmed();
    void onRetryCard();
    void onCancelCollection();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Derived;
    Derived derive(const SectionState& tab) const;
    void render();
    void scheduleStart();
    void startIfDue();
    void startCurrentStep();
    void startTimeout();
    void cancelTimeout();
    void onStepTimeout();
    void onTerminalState(const NearPayState& state);
    void onCardApproved();
    void onCardFailed(const QString& message);
    void afterApprovalPause();
    void advanceOrFinalize(const SectionState& tab);
    void finalizeOrder();
    void onFinalized(qint64 tabId, const OrderFinalizer::FinalizeResult& result);
    void onCancelAnswer(qint64 tabId, std::optional<CancelDialogResult> choice);
    std::optional<SectionState> activeTab() const;
    QWidget* successPane(const SectionState& tab, bool narrow, QWidget* parent);
    Content contentFor(const SectionState& tab) const;

    static QCoro::Task<> runFinalize(QPointer<PaymentCollectionPane> pane, std::shared_ptr<OrderFinalizer> finalizer,
                                     SectionState tab);
    static QCoro::Task<> runCancelDialog(QPointer<PaymentCollectionPane> pane, CancelDialog dialog, SectionState tab);

    Dependencies deps_;
    Clock& clock_;
    QPointer<PosOrdersBloc> orders_;  // the holders may close before the pane
    QPointer<NearPayBloc> nearPay_;

    std::unique_ptr<ClockTimer> timeoutTimer_;
    std::unique_ptr<ClockTimer> dismissLimit_;
    std::unique_ptr<ClockTimer> retryCooldownTimer_;
    std::unique_ptr<ClockTimer> approvalPause_;
    int startedStepIndex_ = -1;
    bool showCardSuccess_ = false;
    bool retryPending_ = false;
    bool retryCooldown_ = false;
    bool isFinalizing_ = false;
    bool startScheduled_ = false;
    std::optional<qint64> resultTab_;  // the finished tab the reference number and PDF belong to
    QString referenceNumber_;
    std::optional<PrintableDocument> receiptPdf_;
    Content content_ = Content::nothing;

    QStackedWidget* layouts_ = nullptr;
    QWidget* wide_ = nullptr;
    CollectionLeftPane* left_ = nullptr;
    QFrame* divider_ = nullptr;
    QWidget* right_ = nullptr;
    QBoxLayout* rightLayout_ = nullptr;
    CollectionNarrowView* narrow_ = nullptr;
    QWidget* narrowSuccess_ = nullptr;
    QWidget* shownRight_ = nullptr;
    QString shownRightKey_;
};
