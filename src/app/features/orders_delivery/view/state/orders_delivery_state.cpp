/*
 * Answers questions about the delivery state and prints it as text, without changing it. The two
 * stored lists are the source for the filter sheet's choices: eachShipping walks them, rows and
 * grouped sub-orders alike, and the available... methods keep the first occurrence of each pick-up
 * id or destination key. The describe() methods nest, from the whole state down to its lists,
 * operation, wallet and filters, and shorten rows to ids and most filter sets to counts. The
 * queries read the state as it is at the call, so their answers follow the lists last stored.
 */
#include "features/orders_delivery/view/state/orders_delivery_state.h"

#include "core/helpers/secret_mask.h"

namespace delivery {

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Rows as their ids: "order 57", "group ORD-500 [9, 10]".
QString rowsText(const QList<BaseOrder>& rows) {
    QStringList parts;
    // A row is either an Order or a SubGroup. The std::get below throws for anything else, so a
    // third kind of row needs its own branch here and in eachShipping.
    for (const BaseOrder& row : rows) {
        if (const auto* order = std::get_if<Order>(&row)) {
            parts << QStringLiteral("order %1").arg(order->id);
            continue;
        }
        QStringList ids;
        for (const SubOrder& sub : std::get<SubGroup>(row).subOrders) ids << QString::number(sub.id);
        parts << QStringLiteral("group [%1]").arg(ids.join(u", "));
    }
    return QStringLiteral("%1 rows [%2]").arg(rows.size()).arg(parts.join(u", "));
}

// Gives only the number of entries, which lets one template serve sets of enums and sets of texts
// without a text form for each element type.
template <class T>
QString setText(const QSet<T>& values) {
    return QString::number(values.size());
}

// Calls visit for every shipping present, with-action list first, then the other, each in row
// order; a group hands over its sub-orders one by one. Rows without shipping are skipped. This
// order decides which duplicate the callers keep. The reference points into the state, so a
// visitor that needs a value later must copy it or share its pointer.
template <class Visit>
void eachShipping(const OrdersDeliveryState& state, Visit visit) {
    // The loop runs over pointers because a braced list cannot hold references, and this way
    // neither list is copied.
    for (const QList<BaseOrder>* list : {&state.ordersWithAction, &state.ordersWithoutAction})
        for (const BaseOrder& row : *list) {
            if (const auto* order = std::get_if<Order>(&row)) {
                if (order->shipping) visit(*order->shipping);
                continue;
            }
            for (const SubOrder& sub : std::get<SubGroup>(row).subOrders)
                if (sub.shipping) visit(*sub.shipping);
        }
}

}  // namespace

QString OrdersListState::describe() const {
    if (isInitial()) return QStringLiteral("OrdersListState.initial()");
    if (isLoading()) return QStringLiteral("OrdersListState.loading()");
    if (const Loaded* loaded = asLoaded()) return QStringLiteral("OrdersListState.loaded(list: %1)").arg(rowsText(loaded->list));
    // The three other members are ruled out above, so asError() is not null here; the failure
    // inside it is still checked and prints as empty when absent.
    return QStringLiteral("OrdersListState.error(failure: %1)").arg(asError()->failure ? asError()->failure->describe() : QString());
}

// Counts single choices, not categories: two kinds and one status give 3. The sets report a wider
// size type, hence the cast to int.
int OrderFilters::activeCount() const {
    return static_cast<int>(kinds.size() + payments.size() + locations.size() + responsibleLocations.size() +
                            statuses.size());
}

QString OrderFilters::describe() const {
    // A QSet has no fixed order, and it can differ between runs, so the statuses are sorted to
    // give equal filters equal text.
    QStringList statusList(statuses.begin(), statuses.end());
    statusList.sort();
    return QStringLiteral("OrderFilters(kinds: %1, payments: %2, locations: %3, responsibleLocations: %4, statuses: [%5])")
        .arg(setText(kinds), setText(payments), setText(locations), setText(responsibleLocations), statusList.join(u", "));
}

QString OperationFlow::describe() const {
    if (isIdle()) return QStringLiteral("OperationFlow.idle()");
    if (isLoading()) return QStringLiteral("OperationFlow.loading()");
    if (const Loaded* l = asLoaded()) {
        // Every alternative of ChangedOrder must offer describe() for this visit to compile.
        const QString order = l->updatedOrder ? std::visit([](const auto& o) { return o.describe(); }, *l->updatedOrder)
                                              : QStringLiteral("null");
        return QStringLiteral("OperationFlow.loaded(resp: %1, updatedOrder: %2, triggerOnDashboard: %3)")
            .arg(l->resp.describe(), order, flag(l->triggerOnDashboard));
    }
    // Idle, loading and loaded have returned by now, so the pointer is not null; a new member of
    // the variant must be handled before this line.
    const FailureOutcome* f = asFailure();
    return QStringLiteral("OperationFlow.failure(failure: %1, icon: %2, triggerOnDashboard: %3)")
        .arg(f->failure ? f->failure->describe() : QString(), f->icon, flag(f->triggerOnDashboard));
}

// All seven texts go in with one arg call, so a percent sign in the balance or in a message is not
// read as a marker. The transfer response and error are printed independently, each as null when
// absent.
QString WalletSection::describe() const {
    return QStringLiteral("WalletSection(transactions: %1, balance: %2, cash: %3, credit: %4, isTransferring: %5, "
                          "transferResp: %6, transferError: %7)")
        .arg(transactions.describe(), balance, cash.describe(), credit.describe(), flag(isTransferring),
             transferResp ? transferResp->describe() : QStringLiteral("null"),
             transferError ? transferError->describe() : QStringLiteral("null"));
}

// Must build the same text as DeliveryDestinationFilterOption::key(), for example "Amman|Abdoun",
// since OrderFilters::locations holds keys of this form; a different separator or language on one
// side would stop them matching. The address, its city and its district must be set, as they are
// read without a check.
QString destinationKeyOf(const ShippingLocation& point) {
    return point.address->city->englishName + u'|' + point.address->district->englishName;
}

// Compares without regard to case, after trimming the status asked for: " Pending " becomes
// "pending" and matches an entry whose English text is "Pending".
bool OrdersDeliveryState::isWithActionStatus(const std::optional<QString>& status) const {
    if (!status || status->trimmed().isEmpty()) return true;
    const QString wanted = status->trimmed().toLower();
    for (const StatusEntry& entry : statuses) {
        const QJsonValue en = entry.value(QLatin1String("en"));
        if (!en.isString() || en.toString().toLower() != wanted) continue;
        // The first entry with this name decides, for true or false; a missing type reads as an
        // empty text and so gives false.
        return entry.value(QLatin1String("type")).toString() == QLatin1String("with_action");
    }
    // An unlisted status counts as with-action, so before any statuses are stored every status
    // gives true.
    return true;
}

// Pick-up ids 4, 9, 4 give two points, 4 then 9, the first 4 being the one kept. The result shares
// ownership of the points, so they outlive a change of the state.
QList<std::shared_ptr<const ShippingLocation>> OrdersDeliveryState::availableResponsibleLocations() const {
    QList<std::shared_ptr<const ShippingLocation>> out;
    QSet<qint64> seen;
    eachShipping(*this, [&](const Shipping& shipping) {
        if (!shipping.pickupLocation || seen.contains(shipping.pickupLocation->id)) return;
        seen.insert(shipping.pickupLocation->id);
        out.append(shipping.pickupLocation);
    });
    return out;
}

QList<DeliveryDestinationFilterOption> OrdersDeliveryState::availableDestinations() const {
    QList<DeliveryDestinationFilterOption> out;
    QSet<QString> seen;
    eachShipping(*this, [&](const Shipping& shipping) {
        if (!shipping.dropoffLocation) return;
        const Address& address = *shipping.dropoffLocation->address;
        // Both names are needed for a usable key; with an empty district the key would be
        // "Amman|", which names no single destination.
        if (address.city->englishName.isEmpty() || address.district->englishName.isEmpty()) return;
        DeliveryDestinationFilterOption option{address.city, address.district};
        if (seen.contains(option.key())) return;
        // The key has to be taken before the move below, which empties the option's pointers that
        // key() reads through.
        seen.insert(option.key());
        out.append(std::move(option));
    });
    return out;
}

QString OrdersDeliveryState::describe() const {
    const QString selected = selectedOrder ? std::visit([](const auto& o) { return o.describe(); }, *selectedOrder)
                                           : QStringLiteral("null");
    // The fourteen values are filled in two steps: the first call takes %1 to %9, and the second
    // takes the lowest markers left, %10 to %14. A value added or removed in the first call shifts
    // all that follow, so the markers and both argument lists must change together.
    return QStringLiteral("OrdersDeliveryState(activeOrders: %1, orderSelect: %2, selectedOrder: %3, activeSearch: %4, "
                          "filteredStatus: %5, ordersWithAction: %6, ordersWithoutAction: %7, statuses: %8, "
                          "statistics: %9, walletBalance: %10, action: %11, customerOtp: %12, wallet: %13, filters: %14)")
        .arg(activeOrders.describe(), orderSelect.describe(), selected, flag(activeSearch),
             filteredStatus.value(QLatin1String("en")).toString(), rowsText(ordersWithAction), rowsText(ordersWithoutAction),
             QString::number(statuses.size()), statistics.describe())
        .arg(walletBalance.describe(), action.describe(), customerOtp ? maskSecret(*customerOtp) : QStringLiteral("null"),
             wallet.describe(), filters.describe());
}

}  // namespace delivery
