// Every text form that reaches the log (describe(), JSON maps, the state-holder observer) must
// leave out tokens, passwords, codes and keys. One table of the types that can carry them.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "core/state/bloc.h"
#include "features/orders_management/data/models/order_models.h"
#include "features/orders_management/domain/entities/order_request_params.h"
#include "features/orders_management/view/state/orders_event.h"
#include "features/orders_management/view/state/orders_state.h"
#include "features/point_of_sale/view/state/pos_session_gate_event.h"
#include "features/point_of_sale/view/pos_customers_event.h"
#include "features/point_of_sale/view/pos_customers_state.h"
#include "features/point_of_sale/view/pos_scanner_event.h"
#include "support/log_capture.h"

namespace {

// The planted values differ from one another, so a failing check names the one that got out. The
// test looks for the whole value, so a text that shows only part of one still passes.
const QString locationToken = QStringLiteral("loc-SECRET-1");
const QString accessToken = QStringLiteral("pat-SECRET-2");
const QString terminalJwt = QStringLiteral("jwt-SECRET-3");
const QString cashierPin = QStringLiteral("PIN-SECRET-4");
// Personal details and scanned codes count as secrets for the log.
const QString customerName = QStringLiteral("Noura-SECRET-4");
// Digits alone, without the SECRET mark: the check compares with this exact run of digits, so no
// other data in the cases may contain it.
const QString customerPhone = QStringLiteral("0598765432");
const QString customerEmail = QStringLiteral("noura@SECRET-5.sa");
const QString scannedCode = QStringLiteral("SECRET-6-code");
// The code a customer gives to receive an online order.
const QString orderOtp = QStringLiteral("913572");

// Plants the code twice: as a number in the model and inside the raw JSON of its sub-order. Both
// are integers, and 913572 prints as the same digits the test searches for. A code with a leading
// zero would lose it in toInt(), and the search would then look for a text that cannot appear.
MainOrderModel orderWithCode() {
    MainOrderModel model;
    model.id = 5;
    model.otp = orderOtp.toInt();
    SubOrderModel subOrder;
    // The sub-order keeps free-form JSON, so its describe() has to leave the code out of data
    // whose keys are not fields of the type.
    subOrder.order = QJsonObject{{QStringLiteral("otp"), orderOtp.toInt()}};
    model.subOrders = {subOrder};
    return model;
}

// The values are given by position as id, name, phone and email. The same customer goes through
// the entity's own text and through the events and states that hold a list of customers.
PosCustomerEntity customerWithDetails() {
    return PosCustomerEntity{5, customerName, customerPhone, customerEmail};
}

// Only the location token is a value the test searches for. The snapshot is described directly and
// also through SnapshotArrived and SnapshotState, so one fixture covers the plain call and the
// observer's log.
AppSessionSnapshot snapshotWithToken() {
    AppSessionSnapshot snapshot;
    snapshot.user.id = 7;
    snapshot.deviceMode = DeviceMode::store;
    snapshot.locationToken = locationToken;
    return snapshot;
}

// One row feeds three text forms: its own describe(), its JSON map and the companion built from
// it. Each has to leave out both credentials by itself.
db::PosSession sessionWithCredentials() {
    db::PosSession row;
    row.id = 3;
    row.status = QStringLiteral("open");
    row.personalAccessToken = accessToken;
    row.nearpayJwt = terminalJwt;
    return row;
}

// A state holder whose event and state carry the session snapshot, so the observer logs both.
struct SnapshotArrived {
    AppSessionSnapshot snapshot;
    // Adds only a name around the snapshot's own text, so what the log leaves out is decided by
    // AppSessionSnapshot::describe().
    QString describe() const { return QStringLiteral("SnapshotArrived(") + snapshot.describe() + u')'; }
};
struct SnapshotState {
    std::optional<AppSessionSnapshot> snapshot;
    // Compares only whether a snapshot is present. Going from none to a snapshot is therefore a
    // change, while two different snapshots count as equal. The observer case needs just the first
    // kind.
    bool operator==(const SnapshotState& other) const { return snapshot.has_value() == other.snapshot.has_value(); }
    QString describe() const { return snapshot ? snapshot->describe() : QStringLiteral("none"); }
};
class SnapshotBloc final : public Bloc<std::variant<SnapshotArrived>, SnapshotState> {
public:
    SnapshotBloc() : Bloc(SnapshotState{}) {}

protected:
    // Copies the snapshot from the event into the new state, so that one add() puts the token into
    // both texts the observer can log. The body is a coroutine without a suspension point, so once
    // started it runs to its end in one go.
    QCoro::Task<> onEvent(std::variant<SnapshotArrived> event, Emitter emit) override {
        emit(SnapshotState{std::get<SnapshotArrived>(event).snapshot});
        co_return;
    }
};

// An online order with its customer's details and its QR payload.
OrderPtr orderWithCustomer() {
    auto order = std::make_shared<OrderEntity>();
    order->id = 77;
    order->status = QStringLiteral("pending");
    order->qrData = scannedCode;
    MainOrderDetails details;
    details.customer = CustomerEntity{5, customerName, customerPhone, customerEmail};
    order->details = details;
    return order;
}

// Spreads the customer's details over the separate parts of the state: the search text, a filter
// value, an order in a tab's list, the open order and the drivers' query. A describe() that covers
// one part but prints another is caught.
OrdersState ordersStateWithCustomer() {
    OrdersState state;
    state.all.search = customerPhone;
    state.all.filterValues.set(QStringLiteral("customer_name"), customerName);
    state.all.tabLists.set(QStringLiteral("all"), OrderList::loaded({orderWithCustomer()}, OrderPaginationEntity{}));
    state.detail.order = orderWithCustomer();
    state.drivers.query = customerName;
    return state;
}

// The text is a function rather than a ready string, so it is built inside the test's loop. The
// observer case depends on this, since it swaps global state while it runs.
struct TextCase {
    const char* name;
    std::function<QString()> text;
};

// Builds each text once and searches it for all the planted values, not only for those its own
// case plants. A new kind of secret needs a constant, a place in a fixture and an entry in the
// inner list; without the last it is planted but never searched for.
TEST(SecretTextTest, NoTextFormOrLogLineHoldsASecret) {
    const std::vector<TextCase> cases = {
        {"session snapshot", [] { return snapshotWithToken().describe(); }},
        {"pos session row", [] { return sessionWithCredentials().describe(); }},
        {"pos session row as JSON",
         [] { return QString::fromUtf8(QJsonDocument(sessionWithCredentials().toJson()).toJson()); }},
        {"pos session value set", [] { return db::PosSessionsCompanion::fromRow(sessionWithCredentials()).describe(); }},
        {"session gate close event",
         [] { return describe(PosSessionGateEvent(PosSessionGateCloseSession{7, cashierPin, Money(), std::nullopt})); }},
        {"pos customer", [] { return customerWithDetails().describe(); }},
        {"customers events",
         [] {
             // Several texts are joined into one case. A value found in any of them fails the
             // case, and the message prints the joined text, which shows the event it came from.
             return describe(PosCustomersEvent(PosCustomersSearched{customerPhone})) +
                    describe(PosCustomersEvent(PosCustomersSearched{customerName})) +
                    describe(PosCustomersEvent(
                        PosCustomersCreateRequested{customerPhone, customerName, customerName, customerEmail})) +
                    describe(PosCustomersEvent(PosCustomersUpdated{{customerWithDetails()}}));
         }},
        {"customers states",
         [] {
             // The email is given beside the customer list as well, so it has to stay out in both
             // places.
             return PosCustomersState{PosCustomersSearching{{customerWithDetails()}, customerEmail}}.describe() +
                    PosCustomersState{PosCustomersLoaded{{customerWithDetails()}}}.describe();
         }},
        {"scanner events and states",
         [] {
             // The same scanned code passes through the event that brings it in and two states
             // that keep it.
             return describe(PosScannerEvent(PosScannerBarcodeReceived{scannedCode})) +
                    describe(PosScannerState(PosScannerSearching{scannedCode})) +
                    describe(PosScannerState(PosScannerNotFound{scannedCode}));
         }},
        {"orders completion params", [] { return CompleteOrderParams{5, orderOtp}.describe(); }},
        {"orders events",
         [] {
             // The params are described alone in the case above and here inside their event, since
             // an event could print the fields itself instead of using their describe().
             return describe(OrdersEvent(CompleteOrder{CompleteOrderParams{5, orderOtp}, QStringLiteral("ready for pickup")})) +
                    describe(OrdersEvent(SearchOrders{customerPhone})) +
                    describe(OrdersEvent(SeedSearched{customerName, {}})) +
                    describe(OrdersEvent(SetFilters{FilterValues{{QStringLiteral("customer"), customerName}}})) +
                    describe(OrdersEvent(GetDrivers{customerName, true})) +
                    describe(OrdersEvent(RealtimeChanges{QStringLiteral("order-updated"), orderWithCustomer(), 77, {}, {}})) +
                    describe(OrdersEvent(SelectOrder{orderWithCustomer()}));
         }},
        {"orders state", [] { return ordersStateWithCustomer().describe(); }},
        {"orders wire model", [] { return orderWithCode().describe() + orderWithCode().subOrders[0].describe(); }},
        {"state-holder observer log",
         [] {
             // The capture comes before the bloc and so outlives it. The joined messages are built
             // for the return value before either is destroyed.
             LogCapture capture;
             // The observer is global, so it is set before the bloc exists and taken away again
             // below; otherwise blocs of later tests would report to it as well.
             BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root()));
             SnapshotBloc bloc;
             bloc.add(SnapshotArrived{snapshotWithToken()});
             QCoreApplication::sendPostedEvents();  // handled after this step: log its transition too
             BlocObserver::setGlobal(nullptr);
             return capture.allMessages().join(u'\n');
         }},
    };
    for (const TextCase& c : cases) {
        const QString text = c.text();
        // An empty text would pass every search below, so a form that prints nothing counts as a
        // failure.
        EXPECT_FALSE(text.isEmpty()) << c.name;
        for (const QString& secret : {locationToken, accessToken, terminalJwt, cashierPin, customerName,
                                      customerPhone, customerEmail, scannedCode, orderOtp})
            EXPECT_FALSE(text.contains(secret)) << c.name << " shows " << secret.toStdString() << ":\n"
                                                << text.toStdString();
    }
}

}  // namespace
