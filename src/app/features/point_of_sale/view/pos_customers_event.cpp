/*
 * Builds the text forms of the customer events and states: a prefix, a name and, where there are
 * fields, name and value pairs joined by record. The query, phone number, names and e-mail go
 * through lengthOf and customer lists go through describeCustomers, so these methods never place
 * them in the text directly. The state wrapper leaves the work to whichever alternative it holds.
 */
#include "features/point_of_sale/view/pos_customers_event.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"
#include "features/point_of_sale/view/pos_customers_state.h"

using namespace pos_text;

namespace {
const QString event = QStringLiteral("PosCustomersEvent.");
const QString state = QStringLiteral("PosCustomersState.");
}  // namespace

// The updated event and all six states print their list through this one function, so a change
// here alters every one of those texts.
QString describeCustomers(const std::vector<PosCustomerEntity>& customers) { return firstFew(customers); }

QString PosCustomersStarted::describe() const { return event + QStringLiteral("started()"); }
QString PosCustomersSearched::describe() const { return record(event + QStringLiteral("searched"), {{"query", lengthOf(query)}}); }
QString PosCustomersSearchCleared::describe() const { return event + QStringLiteral("searchCleared()"); }
QString PosCustomersCreateRequested::describe() const {
    // The e-mail is optional and is handed to lengthOf without being unwrapped first, so a request
    // without one needs no branch here.
    return record(event + QStringLiteral("createRequested"),
                  {{"phoneNumber", lengthOf(phoneNumber)}, {"firstName", lengthOf(firstName)},
                   {"lastName", lengthOf(lastName)}, {"email", lengthOf(email)}});
}
QString PosCustomersUpdated::describe() const {
    return record(event + QStringLiteral("updated"), {{"customers", describeCustomers(customers)}});
}
QString PosCustomersStreamFailed::describe() const {
    return record(event + QStringLiteral("streamFailed"), {{"message", message}});
}

QString PosCustomersInitial::describe() const {
    return record(state + QStringLiteral("initial"), {{"customers", describeCustomers(customers)}});
}
QString PosCustomersLoading::describe() const {
    return record(state + QStringLiteral("loading"), {{"customers", describeCustomers(customers)}});
}
QString PosCustomersLoaded::describe() const {
    return record(state + QStringLiteral("loaded"), {{"customers", describeCustomers(customers)}});
}
QString PosCustomersSearching::describe() const {
    return record(state + QStringLiteral("searching"),
                  {{"query", lengthOf(query)}, {"customers", describeCustomers(customers)}});
}
QString PosCustomersCreating::describe() const {
    return record(state + QStringLiteral("creating"), {{"customers", describeCustomers(customers)}});
}
QString PosCustomersError::describe() const {
    return record(state + QStringLiteral("error"), {{"message", message}, {"customers", describeCustomers(customers)}});
}
QString PosCustomersState::describe() const {
    // Adds nothing of its own: the text names the alternative held, such as "loaded". Each
    // alternative must therefore have a describe method, or this visit does not compile.
    return std::visit([](const auto& s) { return s.describe(); }, value);
}
