#pragma once

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"

class QWidget;
class PosOrdersBloc;
class PosScannerBloc;

// Finds or creates the customer of the cart's shown tab by phone: the select-customer modal,
// then, when nobody has the phone's key, the customer-not-found modal.
class PosCustomerSelectionFlow {
public:
    static constexpr std::chrono::milliseconds findWait{400};
    static constexpr std::chrono::milliseconds createWait{4000};

    // Reads the customers, cart and scanner state holders above the context; waits on the clock.
    static QCoro::Task<> onSelectCustomerTap(QWidget* context, Clock& clock);

    // The holder's customer with the key, now or in a state it emits within the wait.
    static QCoro::Task<std::optional<PosCustomerEntity>> findCustomerByPhone(PosCustomersBloc& customers, QString key,
                                                                             Clock& clock);

    // After a creation request: the customer with the key as soon as the holder shows it (in its
    // state or its latest local list), the holder's error text when the creation fails, or
    // neither when the wait runs out.
    struct Created {
        std::optional<PosCustomerEntity> customer;
        std::optional<QString> error;
    };
    static QCoro::Task<Created> createCustomer(PosCustomersBloc& customers, PosCustomersCreateRequested request,
                                               Clock& clock);
};

// Resolves once: the flow's waits on a holder's states with a clock time-out.
class PosStateWait : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void finish() {
        if (done_) return;
        done_ = true;
        Q_EMIT finished();
    }
    bool isDone() const { return done_; }

Q_SIGNALS:
    void finished();

private:
    bool done_ = false;
};
