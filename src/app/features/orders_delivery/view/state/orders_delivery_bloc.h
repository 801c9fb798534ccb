#pragma once

#include <QMetaObject>
#include <QSet>
#include <memory>
#include <vector>

#include "core/app_session/application/session_resettable.h"
#include "core/helpers/turn_budget.h"
#include "core/services/realtime/link_restored_source.h"
#include "core/state/bloc.h"
#include "features/orders_delivery/application/active_orders_use_case.h"
#include "features/orders_delivery/application/assign_partial_order_use_case.h"
#include "features/orders_delivery/application/complete_order_use_case.h"
#include "features/orders_delivery/application/partial_order_upload_pod_use_case.h"
#include "features/orders_delivery/application/report_delivery_issue_usecase.h"
#include "features/orders_delivery/application/resend_customer_otp_usecase.h"
#include "features/orders_delivery/application/scan_order_use_case.h"
#include "features/orders_delivery/application/scan_sub_order_usecase.h"
#include "features/orders_delivery/application/set_on_the_way_usecase.h"
#include "features/orders_delivery/application/wallet_history_use_case.h"
#include "features/orders_delivery/application/wallet_transfer_use_case.h"
#include "features/orders_delivery/view/state/delivery_feedback.h"
#include "features/orders_delivery/view/state/orders_delivery_event.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppSessionBloc;
class Clock;
class ConnectivityMonitor;

namespace delivery {

class DeliveryRealtimeService;
struct DeliveryRealtimeMessage;

// The one state holder of the driver's delivery screens: listing, filters and search, realtime
// and operation changes, driver operations and the wallet. It lives for the run and is reset
// with the session.
class OrdersDeliveryBloc final : public Bloc<OrdersDeliveryEvent, OrdersDeliveryState>, public SessionResettable {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<ActiveOrdersUseCase> activeOrders;
        std::shared_ptr<AssignPartialOrderUseCase> assignPartialOrder;
        std::shared_ptr<CompleteOrderUseCase> completeOrder;
        std::shared_ptr<PartialOrderUploadPodUseCase> partialOrderUploadPod;
        std::shared_ptr<ReportDeliveryIssueUsecase> reportDeliveryIssue;
        std::shared_ptr<ResendCustomerOtpUsecase> resendCustomerOtp;
        std::shared_ptr<ScanOrderUseCase> scanOrder;
        std::shared_ptr<ScanSubOrderUsecase> scanSubOrder;
        std::shared_ptr<SetOnTheWayUsecase> setOnTheWay;
        std::shared_ptr<WalletHistoryUseCase> walletHistory;
        std::shared_ptr<WalletTransferUseCase> walletTransfer;
    };
    static constexpr std::chrono::milliseconds kSearchPause{350};
    // Changes applied in one pass of the event loop, by the holder's clock; the rest wait for the
    // next pass, in order, so a burst never holds the screen.
    static constexpr std::chrono::milliseconds kChangeTurnBudget{8};

    // Registers with the session (when given) to be reset with it.
    OrdersDeliveryBloc(UseCases useCases, DeliveryRealtimeService& realtime, ConnectivityMonitor& connectivity,
                       std::shared_ptr<DeliveryFeedback> feedback, std::shared_ptr<AppSessionBloc> session, Clock& clock,
                       QObject* parent = nullptr);
    ~OrdersDeliveryBloc() override;
    // Leaves the realtime and connectivity streams and the session, then closes.
    void close() override;

    // Each return of the realtime link reads the lists and a wallet already read again: what was
    // broadcast meanwhile is not replayed.
    void followLinkRestored(const LinkRestoredSource& source);

    // A session ended or changed: everything back to its start, the code forgotten, and what the
    // running handlers would still publish voided; with a session, lists already asked for are
    // read again.
    void onSessionReset(bool hasActiveSession) override;

    // Rows of the two lists as one: with-action rows first; a without-action group whose key is
    // already listed adds its sub-orders to that group.
    static QList<BaseOrder> unify(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction);
    // The rows of the current tab and filters.
    static QList<BaseOrder> visibleOrders(const OrdersDeliveryState& state);
    // The search of a trimmed, lower-case query within the rows.
    static QList<BaseOrder> searchRows(const QList<BaseOrder>& rows, const QString& query);
    // The lists with the change applied; none when it is stale or deletes nothing listed.
    struct Applied {
        QList<BaseOrder> withAction;
        QList<BaseOrder> withoutAction;
    };
    static std::optional<Applied> applyChange(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction,
                                              const DeliveryApplyOrderChange& change);
    static OrderChangeType changeTypeFromString(const QString& type);
    static bool deriveWithAction(const ChangedOrder& order);

protected:
    QCoro::Task<> onEvent(OrdersDeliveryEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    // Listing.
    void onInitialize(const DeliveryInitialize& event, const Emitter& emit);
    QCoro::Task<> onListActiveOrders(Emitter emit);
    QCoro::Task<> onSearchOrder(DeliverySearchOrder event, Emitter emit);
    void onReturnLocalList(const Emitter& emit);
    void onFilteredStatus(const DeliveryFilteredStatus& event, const Emitter& emit);
    void onApplyFilters(const DeliveryApplyFilters& event, const Emitter& emit);
    void onSelectOrder(const DeliverySelectOrder& event, const Emitter& emit);
    // Apply.
    void onRealTime(const DeliveryRealTime& event);
    QCoro::Task<> onApplyOrderChange(DeliveryApplyOrderChange event, Emitter emit);
    void applyOrderChange(const DeliveryApplyOrderChange& event, const Emitter& emit);
    // Operations.
    QCoro::Task<bool> runOp(Emitter emit, QCoro::Task<Result<OrderActionResult>> call, QString key,
                        std::optional<QString> previousStatus, bool returnToDashboard, bool triggerOnDashboard,
                        bool closing);
    QCoro::Task<> onCompleteOrder(DeliveryCompleteOrder event, Emitter emit);
    QCoro::Task<> onResendCustomerOtp(DeliveryResendCustomerOtp event, Emitter emit);
    // Whether an operation on this key runs, or its listed copy is complete (then it is ignored).
    bool ignored(const QString& key, std::optional<qint64> orderId, std::optional<qint64> subOrderId) const;
    void flash(bool isError, const QJsonObject& messages, const Failure* failure);
    // Wallet.
    QCoro::Task<> loadWallet(Emitter emit, PageMode mode);
    QCoro::Task<> onTransferWallet(DeliveryTransferWallet event, Emitter emit);
    QCoro::Task<> onLinkRestored(Emitter emit);

    // Emits unless a session reset came since `epoch`.
    void emitIn(const Emitter& emit, quint64 epoch, OrdersDeliveryState next) const;
    void onRealtimeMessage(const DeliveryRealtimeMessage& message);
    void onConnectivity(bool connected);

    UseCases useCases_;
    std::shared_ptr<DeliveryFeedback> feedback_;
    std::shared_ptr<AppSessionBloc> session_;
    Clock& clock_;
    QMetaObject::Connection realtimeConnection_;
    QMetaObject::Connection connectivityConnection_;
    bool lostConnection_ = false;
    quint64 epoch_ = 0;            // moved by a session reset
    quint64 searchGeneration_ = 0;  // moved by what voids a waiting search
    int loadsInFlight_ = 0;
    std::vector<DeliveryApplyOrderChange> appliedDuringLoad_;  // applied again on a load's answer
    bool tabReapplyQueued_ = false;  // a change's re-application of the tab waits to run
    QSet<QString> runningOps_;
    int opsRunning_ = 0;
    TurnBudget changeTurns_;
};

}  // namespace delivery
