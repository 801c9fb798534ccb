/*
 * Attaches a customer to the cart: a tap opens the select-customer modal, whose continue action
 * selects the chosen customer or looks one up by phone key. A failed lookup leaves the phone in a
 * shared slot, and that slot decides whether the not-found modal follows to create the customer.
 * Lookup and creation share one wait, which repeats a check at each change of the customers bloc
 * until it holds or the time runs out. Blocs and widgets are held through QPointer, since they can
 * be destroyed while a coroutine is suspended.
 */
#include "features/point_of_sale/view/pos_customer_selection_flow.h"

#include <QCoroSignal>
#include <QPointer>
#include <QWidget>

#include "core/state/scope.h"
#include "features/point_of_sale/application/phone_key.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/modals/pos_customer_modals.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

namespace {

// Waits for the first moment `check` says the wait is over, checking at each state the holder
// emits, at most `timeout` on the clock.
QCoro::Task<> waitOnStates(PosCustomersBloc& bloc, std::function<bool()> check, std::chrono::milliseconds timeout,
                           Clock& clock) {
    // Checked before connecting: when the answer is already there, no further signal may come and
    // the wait would last until its time-out.
    if (check()) co_return;
    PosStateWait wait;
    QObject::connect(&bloc, &BlocBase::stateChanged, &wait, [&wait, check] {
        if (check()) wait.finish();
    });
    // The local list can change without a new state, as it does while a search is in force, so
    // this signal repeats the check too.
    QObject::connect(&bloc, &PosCustomersBloc::localCustomersChanged, &wait, [&wait, check] {
        if (check()) wait.finish();
    });
    // Ends the wait when the bloc goes away, instead of leaving the coroutine suspended until the
    // time-out.
    QObject::connect(&bloc, &QObject::destroyed, &wait, [&wait] { wait.finish(); });
    // Declared after wait, so the timer is destroyed before the object its callback refers to.
    // Whichever of the finish() calls comes first counts; later ones do nothing.
    const auto timer = clock.singleShot(timeout, [&wait] { wait.finish(); });
    co_await qCoro(&wait, &PosStateWait::finished);
}

using PendingPhone = std::shared_ptr<std::optional<QString>>;

// The select-customer modal's continue action.
QCoro::Task<> continueWith(QPointer<PosCustomersBloc> customers, QPointer<PosOrdersBloc> orders, PendingPhone pending,
                           Clock* clock, QString phoneNumber, std::optional<PosCustomerEntity> selected) {
    // Cleared first, so a phone left by an earlier continue cannot open the not-found modal after
    // this one selects somebody.
    pending->reset();
    if (selected) {
        if (orders) orders->add(PosOrdersSelectCustomer{*selected});
        co_return;
    }
    // With an empty key there is nothing to look up, and the slot stays empty, so no not-found
    // modal follows.
    const QString key = normalizePhoneKey(phoneNumber);
    if (key.isEmpty() || !customers) co_return;
    const std::optional<PosCustomerEntity> found =
        co_await PosCustomerSelectionFlow::findCustomerByPhone(*customers, key, *clock);
    // The orders bloc may have gone during the wait, so it is tested only now. Without a match the
    // phone goes into the slot, which onSelectCustomerTap reads once the modal has closed.
    if (found) {
        if (orders) orders->add(PosOrdersSelectCustomer{*found});
    } else {
        *pending = phoneNumber.trimmed();
    }
}

// The customer-not-found modal's submit: create, wait for the customer, select it.
QCoro::Task<std::optional<QString>> submitNew(QPointer<PosCustomersBloc> customers, QPointer<PosOrdersBloc> orders,
                                              QPointer<QWidget> view, Clock* clock, QString phone, QString firstName,
                                              QString lastName, QString email) {
    if (!customers) co_return std::nullopt;
    // An empty e-mail is passed on as no value, not as an empty string.
    PosCustomersCreateRequested request{phone.trimmed(), firstName, lastName,
                                        email.isEmpty() ? std::nullopt : std::optional<QString>(email)};
    const PosCustomerSelectionFlow::Created created =
        co_await PosCustomerSelectionFlow::createCustomer(*customers, std::move(request), *clock);
    // The returned text is the creation's error; no value means there is no error to report.
    if (created.error) co_return created.error;
    if (created.customer) {
        if (orders) orders->add(PosOrdersSelectCustomer{*created.customer});
        if (view)
            showCustomSnackBarOverlay(view, ctx::tr2(view, QStringLiteral("Customer created successfully"),
                                                     QStringLiteral("تم إنشاء العميل بنجاح")));
    }
    co_return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<PosCustomerEntity>> PosCustomerSelectionFlow::findCustomerByPhone(PosCustomersBloc& customers,
                                                                                            QString key, Clock& clock) {
    QPointer<PosCustomersBloc> bloc(&customers);
    std::optional<PosCustomerEntity> found;
    // Fills found as a side effect, so the result is what the last check saw. A destroyed bloc
    // also ends the wait, and found is then still empty, since a match would have ended it
    // earlier.
    auto check = [bloc, key, &found] {
        if (!bloc) return true;
        found = customerWithPhoneKey(bloc->state().customers(), key);
        return found.has_value();
    };
    // The check refers to found in this coroutine's frame, which stays alive because the wait is
    // awaited here.
    co_await waitOnStates(customers, check, findWait, clock);
    co_return found;
}

QCoro::Task<PosCustomerSelectionFlow::Created> PosCustomerSelectionFlow::createCustomer(
    PosCustomersBloc& customers, PosCustomersCreateRequested request, Clock& clock) {
    QPointer<PosCustomersBloc> bloc(&customers);
    // Taken before the request is moved into the event below.
    const QString key = normalizePhoneKey(request.phoneNumber);
    Created created;
    bool sawCreating = false;
    auto check = [bloc, key, &created, &sawCreating] {
        if (!bloc) return true;
        const PosCustomersState& state = bloc->state();
        created.customer = customerWithPhoneKey(state.customers(), key);
        // A search in force keeps the new customer out of the shown list: look at the local one too.
        if (!created.customer) created.customer = customerWithPhoneKey(bloc->latestLocalCustomers(), key);
        if (created.customer) return true;
        if (state.is<PosCustomersCreating>()) sawCreating = true;
        // An error counts only after a creating state was seen, because the state may still hold
        // an older failure. In the sequence error, creating, error, the first is passed over and
        // the second ends the wait.
        if (sawCreating && state.is<PosCustomersError>()) {
            created.error = state.as<PosCustomersError>()->message;
            return true;
        }
        return false;
    };
    customers.add(std::move(request));
    // Customers already listed before the request do not count as its answer.
    const bool listedBefore = customerWithPhoneKey(customers.state().customers(), key).has_value() ||
                              customerWithPhoneKey(customers.latestLocalCustomers(), key).has_value();
    if (listedBefore) {
        check();
        co_return created;
    }
    co_await waitOnStates(customers, check, createWait, clock);
    co_return created;
}

QCoro::Task<> PosCustomerSelectionFlow::onSelectCustomerTap(QWidget* context, Clock& clock) {
    QPointer<QWidget> view(context);
    auto* customers = Scope::maybeOf<PosCustomersBloc>(context);
    auto* orders = Scope::maybeOf<PosOrdersBloc>(context);
    auto* scanner = Scope::maybeOf<PosScannerBloc>(context);
    // All three blocs must be found from the context; otherwise no modal opens.
    if (!customers || !orders || !scanner) co_return;
    QPointer<PosCustomersBloc> customersRef(customers);
    QPointer<PosOrdersBloc> ordersRef(orders);
    QPointer<PosScannerBloc> scannerRef(scanner);

    scanner->add(PosScannerDismissed{});
    // The only way back from the continue action to this coroutine: a filled slot means the lookup
    // found nobody.
    auto pendingPhone = std::make_shared<std::optional<QString>>();

    PosSelectCustomerInput input;
    input.customers = customers->state().customers();
    // The active tab is read only when there is one; without tabs the modal starts with no
    // customer and no phone.
    if (orders->state().hasTabs()) {
        const std::optional<PosCustomerEntity>& current = orders->state().activeTab().order.selectedCustomer;
        input.hasCustomer = current.has_value();
        input.preselected = current;
        if (current) input.prefillPhone = current->phoneNumber;
    }
    input.clock = &clock;
    // The callback shares ownership of the use case, so a remote search does not depend on the
    // bloc staying alive.
    if (std::shared_ptr<PosCustomerUseCase> useCase = customers->useCase())
        input.searchRemote = [useCase](QString q) { return useCase->searchCustomersRemote(std::move(q)); };
    input.onClear = [ordersRef, scannerRef] {
        if (ordersRef) ordersRef->add(PosOrdersClearCustomer{});
        if (scannerRef) scannerRef->add(PosScannerOpened{});
    };
    // The clock is captured as a bare pointer, so the caller's clock must outlive both modals.
    input.onContinue = [customersRef, ordersRef, pendingPhone, clock = &clock](
                           QString phoneNumber, std::optional<PosCustomerEntity> selected) {
        return continueWith(customersRef, ordersRef, pendingPhone, clock, std::move(phoneNumber), std::move(selected));
    };
    co_await PosSelectCustomerModal(context, std::move(input));
    // The view is tested because the raw context pointer is used again below. An empty slot means
    // no lookup failed, for example because a customer was selected or the modal was closed
    // without continuing.
    if (!view || !*pendingPhone || !customersRef) co_return;

    PosCustomerSubmit submit = [customersRef, ordersRef, view, clock = &clock](QString phone, QString firstName,
                                                                              QString lastName, QString email) {
        return submitNew(customersRef, ordersRef, view, clock, std::move(phone), std::move(firstName),
                         std::move(lastName), std::move(email));
    };
    co_await PosCustomerNotFoundModal(context, **pendingPhone, std::move(submit));
}
