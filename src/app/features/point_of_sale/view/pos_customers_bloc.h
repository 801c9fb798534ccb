#pragma once

#include <memory>

#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"
#include "features/point_of_sale/view/pos_customers_event.h"
#include "features/point_of_sale/view/pos_customers_state.h"

// The point of sale's one customer list: the local table live, searches that join the local
// matches with the server's answer, and creation while offline. Each event type has its own
// sequential lane, so a search waiting for the server re-checks that its query is still current.
// While a query is in force, local changes are kept but not shown.
class PosCustomersBloc final : public Bloc<PosCustomersEvent, PosCustomersState> {
    Q_OBJECT
public:
    explicit PosCustomersBloc(std::shared_ptr<PosCustomerUseCase> useCase, Clock& clock,
                              QObject* parent = nullptr);
    ~PosCustomersBloc() override;

    // The typing entry: a search 400 ms after the last non-blank text, a clear at once for blanks.
    void searchDebounced(const QString& text);
    // The last list of the local table, whatever is shown.
    const std::vector<PosCustomerEntity>& latestLocalCustomers() const { return local_; }
    const QString& currentQuery() const { return query_; }
    // The customer operations it works over (the screens' remote search uses it too).
    const std::shared_ptr<PosCustomerUseCase>& useCase() const { return useCase_; }
    // Customers of the list whose lower-cased name, phone or e-mail holds the lower-cased query.
    std::vector<PosCustomerEntity> localMatches(const QString& query) const;

    void close() override;

Q_SIGNALS:
    // The latest local list changed, whether or not the state shows it.
    void localCustomersChanged();

protected:
    QCoro::Task<> onEvent(PosCustomersEvent event, Emitter emit) override;

private:
    void started(const Emitter& emit);
    void updated(std::vector<PosCustomerEntity> customers, const Emitter& emit);
    QCoro::Task<> searched(QString query, Emitter emit);
    QCoro::Task<> createRequested(PosCustomersCreateRequested request, Emitter emit);
    void showLocal(const Emitter& emit);

    std::shared_ptr<PosCustomerUseCase> useCase_;
    Clock& clock_;
    QString query_;
    std::vector<PosCustomerEntity> local_;
    // Per local customer: lower-cased name, phone and e-mail; made at the first search after an
    // update (20,000 customers lower-cased at each stored page held the UI thread for 10 ms).
    mutable std::vector<QString> haystacks_;
    db::WatchSubscription subscription_;
    std::unique_ptr<ClockTimer> debounce_;
};
