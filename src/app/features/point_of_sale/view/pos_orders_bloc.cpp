/*
 * Applies point-of-sale events to the open tabs. handle offers each event to five groups in turn
 * until one has a handler for its type. Changes to a single tab go through changeTab, directly or
 * by way of changeActive, changeLines or changeTabOfTender: the handler edits a copy, which is
 * emitted only if the handler returns true and the figures stay in range. Handlers that open,
 * select or remove tabs, or flip the catalog view, copy and emit the whole state instead.
 * orderCounter_ is kept in the bloc and supplies the number for new orders.
 */
#include "features/point_of_sale/view/pos_orders_bloc.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace {

// Upper bound for a line discount, held as Money because discount percentages are Money too.
const Money kHundred = Money::fromUnits(100);

// Merges several lambdas into one callable by inheriting from each; the using declaration brings
// all their call operators into one overload set.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

// Runs the one handler that takes the event's type; false when none of them does.
template <class... Fs>
bool handledBy(const PosOrdersEvent& event, Fs... handlers) {
    // The group is const and is called as such, so handlers cannot be mutable lambdas.
    const Overloaded<Fs...> group{std::move(handlers)...};
    return std::visit(
        [&group](const auto& e) {
            // Decided at compile time for each event type. Types without a handler still compile
            // and simply yield false, which is how a group passes an event on to the next one.
            // True means only that a handler ran, not that it changed or emitted anything.
            if constexpr (std::is_invocable_v<const Overloaded<Fs...>&, decltype(e)>) {
                group(e);
                return true;
            } else {
                return false;
            }
        },
        event);
}

bool removeLine(SectionState& tab, qint64 itemId) {
    if (tab.isLocked(itemId)) return false;
    // Must be read before the removal, since the branches below need to know whether the removed
    // line was the selected one.
    const bool wasSelected = tab.order.selectedItem == itemId;
    tab.order.items.remove(itemId);
    const auto& lines = tab.order.items.values();
    if (lines.empty()) tab.order.selectedItem.reset();
    else if (wasSelected) tab.order.selectedItem = lines.back().itemId;
    else if (!tab.order.selectedItem || !tab.order.items.contains(*tab.order.selectedItem))
        tab.order.selectedItem = lines.back().itemId;
    return true;
}

// The remaining amount of a tab with only these tenders.
Money remainingWith(SectionState tab, std::vector<TenderEntity> tenders) {
    // The tab is a by-value copy, so trying out other tenders leaves the caller's tab as it was.
    tab.payment.tenders = std::move(tenders);
    return tab.remaining();
}

void clearCollectionError(PaymentState& payment) { payment.collectionError.reset(); }

}  // namespace

PosOrdersBloc::PosOrdersBloc(QObject* parent) : Bloc(PosOrdersState{}, parent) {}

// Looks only at the active tab; the same item in another tab does not count.
qint64 PosOrdersBloc::getItemQty(qint64 itemId) const {
    if (!state().hasTabs()) return 0;
    const PosCartLineEntity* line = state().activeTab().order.items.find(itemId);
    return line ? line->quantity : 0;
}

// There is no co_await on the way, so the handler runs to its end without suspending and the next
// event finds its result already emitted.
QCoro::Task<> PosOrdersBloc::onEvent(PosOrdersEvent event, Emitter emit) {
    handle(std::move(event), emit);
    co_return;
}

// Puts the changed tab back by order id rather than by position, and leaves the other tabs and the
// active index alone. Callers must keep the order id of the tab they changed, or no tab is
// replaced.
void PosOrdersBloc::emitUpdatedTab(const SectionState& tab, const Emitter& emit) {
    PosOrdersState next = state();
    for (auto& existing : next.tabs) {
        if (existing.order.id == tab.order.id) existing = tab;
    }
    emit(std::move(next));
}

// The single gate for changes to one tab. It does nothing without tabs, for an unknown id or for a
// tab that holds a receipt. The change works on a copy, so one that returns false or throws
// halfway leaves no trace in the state.
void PosOrdersBloc::changeTab(std::optional<qint64> tabId, const Emitter& emit, const TabChange& change) {
    const PosOrdersState& current = state();
    if (!current.hasTabs()) return;
    const SectionState* target = nullptr;
    if (tabId) {
        for (const auto& tab : current.tabs) {
            if (tab.order.id == *tabId) target = &tab;
        }
    } else {
        target = &current.activeTab();
    }
    if (!target || target->hasReceipt()) return;
    SectionState tab = *target;
    bool inRange = true;
    try {
        // The range check comes after the change because it has to judge the new figures. A
        // std::overflow_error from either call is treated like a failed check; other exceptions
        // pass through to the caller.
        if (!change(tab)) return;
        inRange = tab.figuresInRange();
    } catch (const std::overflow_error&) {
        inRange = false;
    }
    // Built from the untouched target and not from the edited copy, so the cart keeps its old
    // figures.
    if (!inRange) {
        // An amount beyond what the cart can hold: the tab stays as it was and says why.
        SectionState refused = *target;
        refused.order.refusal = Failure::of(QStringLiteral("This amount is too large for the cart."),
                                            QStringLiteral("هذا المبلغ أكبر مما تحتمله السلة."));
        // The count rises with every refusal, so a second one with the same message still leaves a
        // different value in the order.
        ++refused.order.refusals;
        emitUpdatedTab(refused, emit);
        return;
    }
    // Any accepted change also removes the message of an earlier refusal.
    tab.order.refusal.reset();
    emitUpdatedTab(tab, emit);
}

// Adds one condition to changeActive: while the tab is collecting, the change is not even called
// and nothing is emitted.
void PosOrdersBloc::changeLines(const Emitter& emit, const TabChange& change) {
    changeActive(emit, [&change](SectionState& tab) {
        if (tab.viewMode == PosViewMode::collecting) return false;
        return change(tab);
    });
}

// Searches all tabs and not just the shown one, since the cashier may have switched tabs before an
// answer for the tender arrives. The first tab holding the id is changed and the loop ends there;
// an unknown id does nothing.
void PosOrdersBloc::changeTabOfTender(const QString& tenderId, const Emitter& emit, const TabChange& change) {
    for (const auto& tab : state().tabs) {
        const bool holds = std::ranges::any_of(tab.payment.tenders, [&](const TenderEntity& t) { return t.id == tenderId; });
        if (holds) return changeTab(tab.order.id, emit, change);
    }
}

// The counter goes up before it is used, so a fresh bloc numbers its first order 1. The new tab
// goes to the front, which is why the active index becomes 0.
void PosOrdersBloc::createNewOrder(const Emitter& emit) {
    ++orderCounter_;
    PosOrdersState next = state();
    next.tabs.insert(next.tabs.begin(), SectionState::initial(orderCounter_));
    next.activeTabIndex = 0;
    emit(std::move(next));
}

// Closes a tab and picks the one to show next. The id arrives as text, so each order id is
// converted to text for the comparison.
void PosOrdersBloc::removeTab(const QString& tabId, const Emitter& emit) {
    PosOrdersState next = state();
    int position = -1;
    for (std::size_t i = 0; i < next.tabs.size(); ++i) {
        if (QString::number(next.tabs[i].order.id) == tabId) {
            position = int(i);
            break;
        }
    }
    std::erase_if(next.tabs, [&tabId](const SectionState& tab) { return QString::number(tab.order.id) == tabId; });
    // Closing the last tab opens a new order with the next number, so a removal never leaves the
    // bloc without a tab.
    if (next.tabs.empty()) {
        ++orderCounter_;
        next.tabs.push_back(SectionState::initial(orderCounter_));
        next.activeTabIndex = 0;
    } else {
        // Shows the left neighbour of the closed tab: closing position 2 activates 1, and closing
        // position 0 shows the tab that moves into its place.
        next.activeTabIndex = position >= 1 ? position - 1 : 0;
    }
    emit(std::move(next));
}

void PosOrdersBloc::handle(PosOrdersEvent event, const Emitter& emit) {
    // The || chain stops at the first group that took the event. The order of the groups does not
    // affect the result, because no event type has a handler in two of them.
    if (onTabs(event, emit) || onLines(event, emit) || onEntry(event, emit) || onTenders(event, emit)) return;
    onCollection(event, emit);
}

// Tabs: open, select, remove, the catalog/cart switch and the counter.
bool PosOrdersBloc::onTabs(const PosOrdersEvent& event, const Emitter& emit) {
    return handledBy(event,
        [&](const PosOrdersCreateNewOrder&) { createNewOrder(emit); },
        [&](const PosOrdersSelectTab& e) {
            // Valid indexes run from 0 to the number of tabs less one; anything else is ignored
            // without an emit.
            if (e.index < 0 || e.index >= int(state().tabs.size())) return;
            PosOrdersState next = state();
            next.activeTabIndex = e.index;
            emit(std::move(next));
        },
        [&](const PosOrdersChangeView&) {
            PosOrdersState next = state();
            next.catalogView = !next.catalogView;
            emit(std::move(next));
        },
        [&](const PosOrdersRemoveTab& e) { removeTab(e.tabId, emit); },
        [&](const PosOrdersInitCounter& e) { orderCounter_ = std::max(orderCounter_, e.lastSequence); });
}

// Lines: add, remove, quantity, unit price and discount.
bool PosOrdersBloc::onLines(const PosOrdersEvent& event, const Emitter& emit) {
    return handledBy(event,
        [&](const PosOrdersAddItem& e) {
            // Adding an item already in the cart raises its quantity, so 2 and 3 more become 5,
            // and the line keeps its own price, discount and note. The price on the event's item
            // is used only for a new line.
            changeLines(emit, [&e](SectionState& tab) {
                auto& order = tab.order;
                if (const PosCartLineEntity* existing = order.items.find(e.item.id)) {
                    PosCartLineEntity grown = *existing;
                    // The builtin reports a sum beyond qint64 instead of running into undefined
                    // signed overflow. The exception ends in changeTab, which turns it into a
                    // refusal.
                    if (__builtin_add_overflow(existing->quantity, e.quantity, &grown.quantity))
                        throw std::overflow_error("quantity out of range");
                    order.items.append(std::move(grown));
                } else {
                    order.items.append(PosCartLineEntity{std::nullopt, e.item.id, e.item.name, e.item.price,
                                                         e.item.taxPercent.value_or(Money()), e.quantity,
                                                         e.item.image, Money()});
                }
                // Selects the added line with the quantity field active and an empty input, so no
                // digits from an earlier entry carry over to it.
                order.selectedItem = e.item.id;
                order.activeField = KeypadMode::qty;
                order.input.clear();
                return true;
            });
        },
        [&](const PosOrdersRemoveItem& e) {
            changeLines(emit, [&e](SectionState& tab) { return removeLine(tab, e.itemId); });
        },
        [&](const PosOrdersUpdateQuantity& e) {
            changeLines(emit, [&e](SectionState& tab) {
                qint64 qty = e.qty;
                // A locked line cannot drop below its locked quantity: with 3 locked, a request
                // for 1 gives 3. at throws for an id missing from the map, so this relies on
                // isLocked being true only for items that have an entry.
                if (tab.isLocked(e.itemId)) qty = std::max(qty, tab.payment.lockedQuantities.at(e.itemId));
                // Checked after the lock has raised the quantity, so zero or less removes only a
                // line without a positive lock.
                if (qty <= 0) return removeLine(tab, e.itemId);
                const PosCartLineEntity* existing = tab.order.items.find(e.itemId);
                if (!existing) return false;
                PosCartLineEntity line = *existing;
                line.quantity = qty;
                if (e.note) line.note = e.note->isEmpty() ? std::nullopt : e.note;
                tab.order.items.replace(line);
                return true;
            });
        },
        [&](const PosOrdersUpdateUnitPrice& e) {
            changeLines(emit, [&e](SectionState& tab) {
                const PosCartLineEntity* existing = tab.order.items.find(e.itemId);
                // A negative price is ignored and not treated as a refusal: false means no emit
                // and no message. Zero is allowed.
                if (e.price.isNegative() || tab.hasLockedPayments() || !existing) return false;
                PosCartLineEntity line = *existing;
                line.unitPrice = e.price;
                tab.order.items.replace(line);
                return true;
            });
        },
        [&](const PosOrdersApplyLineDiscount& e) {
            changeLines(emit, [&e](SectionState& tab) {
                const PosCartLineEntity* existing = tab.order.items.find(e.itemId);
                if (tab.hasLockedPayments() || !existing) return false;
                PosCartLineEntity line = *existing;
                // Values outside 0 to 100 are pulled to the nearer bound, so 120 becomes 100 and
                // -5 becomes 0.
                line.discountPercent = std::clamp(e.percent, Money(), kHundred);
                tab.order.items.replace(line);
                return true;
            });
        });
}

// Keypad input, customer, catalog position and view mode of the shown tab.
bool PosOrdersBloc::onEntry(const PosOrdersEvent& event, const Emitter& emit) {
    return handledBy(event,
        [&](const PosOrdersSelectLine& e) {
            changeActive(emit, [&e](SectionState& tab) {
                const auto& lines = tab.order.items.values();
                if (e.index < 0 || e.index >= int(lines.size())) return false;
                tab.order.selectedItem = lines[std::size_t(e.index)].itemId;
                tab.order.activeField = KeypadMode::qty;
                tab.order.input.clear();
                return true;
            });
        },
        [&](const PosOrdersSelectField& e) {
            changeActive(emit, [&e](SectionState& tab) {
                auto& order = tab.order;
                order.activeField = e.field;
                // Fills the input with the selected line's current value for the chosen field, so
                // the keypad starts from what the line holds. Without a selected line the input is
                // emptied, but the field still changes.
                const PosCartLineEntity* line = order.selectedItem ? order.items.find(*order.selectedItem) : nullptr;
                if (!line) order.input.clear();
                else if (e.field == KeypadMode::qty) order.input = QString::number(line->quantity);
                else if (e.field == KeypadMode::price) order.input = line->unitPrice.text(2);
                else order.input = line->discountPercent.text(0);
                return true;
            });
        },
        [&](const PosOrdersKeyInput& e) {
            changeActive(emit, [&e](SectionState& tab) {
                // Stores only the typed text. The line itself changes through the separate
                // quantity, price and discount events.
                tab.order.input = e.input;
                return true;
            });
        },
        [&](const PosOrdersSelectCustomer& e) {
            changeActive(emit, [&e](SectionState& tab) {
                tab.order.selectedCustomer = e.customer;
                return true;
            });
        },
        [&](const PosOrdersClearCustomer&) {
            changeActive(emit, [](SectionState& tab) {
                tab.order.selectedCustomer.reset();
                return true;
            });
        },
        [&](const PosOrdersUpdateCatalogSelection& e) {
            changeActive(emit, [&e](SectionState& tab) {
                // Builds the catalog state anew, so its first two members are emptied along with
                // the change of category and search.
                tab.catalog = CatalogViewState{std::nullopt, std::nullopt, e.selectedCategoryId, e.searchQuery,
                                               e.preSearchCategoryId};
                return true;
            });
        },
        [&](const PosOrdersSwitchView& e) {
            changeActive(emit, [&e](SectionState& tab) {
                // Changes the mode alone; the tender check and the quantity locks belong to
                // beginCollection.
                tab.viewMode = e.mode;
                return true;
            });
        });
}

// Tender entry and the card terminal's answers.
bool PosOrdersBloc::onTenders(const PosOrdersEvent& event, const Emitter& emit) {
    return handledBy(event,
        [&](const PosOrdersAddTender& e) {
            changeActive(emit, [&e](SectionState& tab) {
                // A new tender starts idle, with no transaction details.
                tab.payment.tenders.push_back(TenderEntity{e.id, e.method, e.amount, TenderStatus::idle, {}, {}, {}, {}});
                return true;
            });
        },
        [&](const PosOrdersRemoveTender& e) {
            changeActive(emit, [&e](SectionState& tab) {
                auto& tenders = tab.payment.tenders;
                if (e.index < 0 || e.index >= int(tenders.size())) return false;
                const TenderEntity& tender = tenders[std::size_t(e.index)];
                // A card tender that is pending or approved stays in the list, because the
                // terminal is working on it or has already accepted it. Other tenders can be
                // removed in any status.
                if (tender.isCard() && (tender.status == TenderStatus::pending || tender.status == TenderStatus::approved))
                    return false;
                tenders.erase(tenders.begin() + e.index);
                return true;
            });
        },
        [&](const PosOrdersUpdateTender& e) {
            changeActive(emit, [&e](SectionState& tab) {
                for (auto& tender : tab.payment.tenders) {
                    // Only the amount changes; status and transaction details stay.
                    if (tender.id == e.tenderId) tender.amount = e.amount;
                }
                return true;
            });
        },
        [&](const PosOrdersUpdatePaymentInput& e) {
            changeActive(emit, [&e](SectionState& tab) {
                tab.payment.amountBuffer = e.amountBuffer;
                tab.payment.selectedTenderId = e.selectedTenderId;
                tab.payment.isPreFilled = e.isPreFilled;
                return true;
            });
        },
        [&](const PosOrdersUpdateTenderStatus& e) {
            changeTabOfTender(e.tenderId, emit, [&e](SectionState& tab) {
                for (auto& tender : tab.payment.tenders) {
                    if (tender.id != e.tenderId) continue;
                    tender.status = e.status;
                    // Details missing from an answer keep their earlier value. A first answer with
                    // a transaction id and a second with only an approval code leave the tender
                    // with both.
                    if (e.transactionUuid) tender.transactionUuid = e.transactionUuid;
                    if (e.approvalCode) tender.approvalCode = e.approvalCode;
                    if (e.cardScheme) tender.cardScheme = e.cardScheme;
                    if (e.receiptData) tender.receiptData = e.receiptData;
                }
                return true;
            });
        });
}

// Collection and cancellation of the shown or a given tab.
bool PosOrdersBloc::onCollection(const PosOrdersEvent& event, const Emitter& emit) {
    return handledBy(event,
        [&](const PosOrdersBeginCollection&) {
            // Starts collection only if the tenders worth keeping cover the sale. Unapproved
            // tenders of zero or less are dropped, while approved ones stay whatever their amount.
            changeActive(emit, [](SectionState& tab) {
                std::vector<TenderEntity> kept;
                for (const auto& tender : tab.payment.tenders) {
                    if (tender.amount > Money() || tender.status == TenderStatus::approved) kept.push_back(tender);
                }
                // Tested with the kept tenders only, before anything is changed. If 20 would still
                // remain, the event does nothing; at zero or below, collection starts.
                if (kept.empty() || remainingWith(tab, kept) > Money()) return false;
                auto& payment = tab.payment;
                std::map<qint64, qint64> locks;
                for (const auto& line : tab.order.items.values()) {
                    const auto earlier = payment.lockedQuantities.find(line.itemId);
                    // An earlier lock wins over the present quantity: a line locked at 2 and since
                    // raised to 5 stays locked at 2, while a new line of 4 is locked at 4. Entries
                    // for items no longer in the cart are not carried over.
                    locks[line.itemId] = earlier != payment.lockedQuantities.end() ? earlier->second : line.quantity;
                }
                payment.tenders = std::move(kept);
                payment.lockedQuantities = std::move(locks);
                payment.collectionIndex = 0;
                payment.completedReceiptData.reset();
                clearCollectionError(payment);
                payment.isCancelling = false;
                tab.viewMode = PosViewMode::collecting;
                return true;
            });
        },
        [&](const PosOrdersAdvanceCollectionStep& e) {
            // Uses the tab named by the event, so a sale moves on even while another tab is shown.
            // The error is cleared because it belonged to the previous step.
            changeTab(e.tabId, emit, [](SectionState& tab) {
                ++tab.payment.collectionIndex;
                clearCollectionError(tab.payment);
                return true;
            });
        },
        [&](const PosOrdersSetCollectionError& e) {
            changeTab(e.tabId, emit, [&e](SectionState& tab) {
                // An event without an error clears the one shown.
                tab.payment.collectionError = e.error;
                return true;
            });
        },
        [&](const PosOrdersCollectionComplete& e) {
            changeTab(e.tabId, emit, [&e](SectionState& tab) {
                // Once hasReceipt reports the stored receipt, changeTab turns away all further
                // changes to this tab, so whatever must be recorded with the sale has to be set
                // here or earlier.
                tab.payment.completedReceiptData = e.receiptData;
                clearCollectionError(tab.payment);
                return true;
            });
        },
        [&](const PosOrdersCancelCollection&) {
            // Returns to the payment view and sets pending and approved card tenders back to idle.
            // Only the tab's own records change here; no request goes to the terminal.
            changeActive(emit, [](SectionState& tab) {
                for (auto& tender : tab.payment.tenders) {
                    if (tender.isCard() && (tender.status == TenderStatus::pending || tender.status == TenderStatus::approved))
                        tender.status = TenderStatus::idle;
                }
                tab.payment.collectionIndex = 0;
                tab.payment.completedReceiptData.reset();
                clearCollectionError(tab.payment);
                tab.payment.isCancelling = false;
                tab.viewMode = PosViewMode::payment;
                return true;
            });
        },
        [&](const PosOrdersPauseCollection&) {
            // Unlike cancelling, this keeps every tender's status, so approved tenders still count
            // when collection begins again. The quantity locks stay too, and beginCollection
            // reuses them.
            changeActive(emit, [](SectionState& tab) {
                tab.payment.collectionIndex = 0;
                clearCollectionError(tab.payment);
                tab.payment.isCancelling = false;
                tab.viewMode = PosViewMode::payment;
                return true;
            });
        },
        [&](const PosOrdersBeginCancellation&) {
            changeActive(emit, [](SectionState& tab) {
                // The flag stays set until collection begins, is cancelled or is paused. The error
                // of an earlier attempt is removed so it is not taken for one of this attempt.
                tab.payment.isCancelling = true;
                tab.payment.cancellationError.reset();
                return true;
            });
        },
        [&](const PosOrdersTenderReversed& e) {
            changeTabOfTender(e.tenderId, emit, [&e](SectionState& tab) {
                for (auto& tender : tab.payment.tenders) {
                    // Back at idle, a card tender can be removed by removeTender again.
                    if (tender.id == e.tenderId) tender.status = TenderStatus::idle;
                }
                return true;
            });
        },
        [&](const PosOrdersCancellationFailed& e) {
            changeActive(emit, [&e](SectionState& tab) {
                tab.payment.cancellationError = e.error;
                return true;
            });
        });
}
