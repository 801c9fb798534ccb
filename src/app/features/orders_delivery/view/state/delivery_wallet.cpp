// The wallet handlers of the delivery state holder: history pages and the hand-over.
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace delivery {

// A refresh starts over and shows loading in place of the rows; loading more keeps them and
// appends. When resolveNext gives no request, nothing is emitted or sent.
QCoro::Task<> OrdersDeliveryBloc::loadWallet(Emitter emit, PageMode mode) {
    const quint64 epoch = epoch_;
    const PagedAsync<Transaction> current = state().wallet.transactions;
    std::optional<PageRequest> request = current.resolveNext(mode, 20);
    if (!request) co_return;
    OrdersDeliveryState progress = state();
    progress.wallet.transactions = mode == PageMode::refresh ? PagedAsync<Transaction>::loading()
                                                             : current.withLoadingMore(true);
    // The exact value just emitted, loading-more mark included. It is compared after the wait to
    // tell whether the list has been replaced since.
    const PagedAsync<Transaction> extending = progress.wallet.transactions;
    emit(std::move(progress));
    QPointer<OrdersDeliveryBloc> self(this);
    const auto useCase = useCases_.walletHistory;
    Result<Wallet> result = co_await (*useCase)(std::move(*request));
    if (!self || epoch != epoch_) co_return;
    OrdersDeliveryState next = state();
    // A further page extends only the list it was asked for; a refresh since then wins.
    if (mode == PageMode::loadMore && next.wallet.transactions != extending) co_return;
    if (!result) {
        // A failed refresh puts the error in place of the list. A failed further page keeps the
        // rows and only takes the loading mark off, so it can be asked for again.
        next.wallet.transactions = mode == PageMode::refresh ? PagedAsync<Transaction>::error(result.error())
                                                             : current.withLoadingMore(false);
        emit(std::move(next));
        co_return;
    }
    QList<Transaction> rows = mode == PageMode::refresh ? QList<Transaction>() : current.itemsOrEmpty();
    rows.append(result->transactions.items);
    next.wallet.transactions = PagedAsync<Transaction>::loaded(std::move(rows), result->transactions.meta, false);
    // Balance, cash and credit are taken from each accepted answer, further pages included.
    next.wallet.balance = result->balance;
    next.wallet.cash = result->cash;
    next.wallet.credit = result->credit;
    emit(std::move(next));
}

// What was broadcast while the link was down never comes: the lists, and a wallet already read,
// are read again.
QCoro::Task<> OrdersDeliveryBloc::onLinkRestored(Emitter emit) {
    // Read before the list load, whose wait leaves time for the wallet state to change. Any state
    // but idle counts, a failed read too.
    const bool walletRead = !state().wallet.transactions.isIdle();
    QPointer<OrdersDeliveryBloc> self(this);
    co_await onListActiveOrders(emit);
    if (!self || emit.isDone() || !walletRead) co_return;
    co_await loadWallet(emit, PageMode::refresh);
}

QCoro::Task<> OrdersDeliveryBloc::onTransferWallet(DeliveryTransferWallet event, Emitter emit) {
    // Keyed by token: a repeat with the same token is dropped while the first runs, whereas
    // another token may go ahead, as the event mode is concurrent.
    const QString key = QStringLiteral("transfer:") + event.collectToken;
    if (runningOps_.contains(key)) co_return;
    const quint64 epoch = epoch_;
    runningOps_.insert(key);
    OrdersDeliveryState progress = state();
    progress.wallet.isTransferring = true;
    progress.wallet.transferError.reset();
    emit(std::move(progress));
    QPointer<OrdersDeliveryBloc> self(this);
    const auto useCase = useCases_.walletTransfer;
    Result<DriverActionResponse> result = co_await (*useCase)(event.collectToken);
    if (!self) co_return;
    // Released before the epoch check, since a session reset leaves runningOps_ alone and the
    // token would otherwise stay blocked.
    runningOps_.remove(key);
    if (epoch != epoch_) co_return;
    OrdersDeliveryState next = state();
    next.wallet.isTransferring = false;
    if (!result) {
        next.wallet.transferError = std::make_shared<const Failure>(result.error());
        emit(std::move(next));
        flash(true, {}, &result.error());
        co_return;
    }
    next.wallet.transferResp = *result;
    emit(std::move(next));
    flash(false, result->message, nullptr);
    // The answer is stored but no figures are taken from it, so both the wallet and the lists are
    // read again.
    add(DeliveryLoadWallet{});
    add(DeliveryListActiveOrders{});
}

}  // namespace delivery
