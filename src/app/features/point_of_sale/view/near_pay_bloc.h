#pragma once

#include <QPointer>
#include <chrono>
#include <memory>

#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/point_of_sale/domain/near_pay_service_contract.h"
#include "features/point_of_sale/view/near_pay_event.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"

// How the terminal signs in; the deployment supplies the values.
struct NearPayConfig {
    QString authType = QStringLiteral("userenter");
    QString authValue;
    QString environment = QStringLiteral("sandbox");
};

// The card terminal's state holder, one for the run. Each kind of event has its own queue; the
// outcome of each card tender goes to the cart as a tender status.
class NearPayBloc final : public Bloc<NearPayEvent, NearPayState> {
public:
    NearPayBloc(std::shared_ptr<NearPayServiceContract> service, PosOrdersBloc* orders, Clock& clock,
                NearPayConfig config = {}, QObject* parent = nullptr);

    // Card numbers of 12 to 19 digits in the terminal's receipt text, cut to their last four.
    static QString maskCardNumbers(const QString& receipt);

protected:
    QCoro::Task<> onEvent(NearPayEvent event, Emitter emit) override;

private:
    QCoro::Task<> initialize(NearPayInitialize event, Emitter emit);
    QCoro::Task<> processTender(NearPayProcessTender event, Emitter emit);
    QCoro::Task<> retryTender(NearPayRetryTender event, Emitter emit);
    QCoro::Task<> reverseTender(NearPayReverseTender event, Emitter emit);
    QCoro::Task<> reconcile(NearPayReconcile event, Emitter emit);
    QCoro::Task<> bringUp();
    void sendStatus(const QString& tenderId, TenderStatus status, std::optional<QString> transactionUuid = {},
                    std::optional<QString> approvalCode = {}, std::optional<QString> cardScheme = {},
                    std::optional<QString> receiptData = {});

    std::shared_ptr<NearPayServiceContract> service_;
    QPointer<PosOrdersBloc> orders_;
    Clock& clock_;
    NearPayConfig config_;
    QString locale_ = QStringLiteral("default");
};
