/*
 * Keeps the paged inbox and history and publishes snapshots of them with the unread count. Page
 * requests, live changes and resets arrive as events, while accepted answers are noticed through
 * the operations holder's state changes and turned into events. The private lists are the working
 * data; a handler copies the current state, changes its part and emits the copy. Handlers that
 * wait compare generation_ before and after, so work begun before a session reset is dropped.
 */
#include "features/notifications/view/state/notifications_stram_bloc.h"

#include <QPointer>
#include <algorithm>

#include "core/app_session/application/app_session_bloc.h"
#include "features/notifications/view/state/notification_operations_bloc.h"

QString NotificationsStreamLoading::describe() const {
    return QStringLiteral("NotificationsStreamState.loading(notifications: %1)")
        .arg(notifications ? describeList(*notifications) : QStringLiteral("null"));
}

QString NotificationsStreamLoaded::describe() const {
    return QStringLiteral("NotificationsStreamState.loaded(notifications: %1, hasReachedMax: %2)")
        .arg(describeList(notifications), hasReachedMax ? QStringLiteral("true") : QStringLiteral("false"));
}

QString NotificationsStreamError::describe() const {
    return QStringLiteral("NotificationsStreamState.error(failure: %1, icon: %2)").arg(failure.describe(), icon);
}

// The leading :: is needed: inside this member the name describe would find the member itself and
// hide the free function that takes a variant.
QString NotificationsFeatureState::describe() const {
    return QStringLiteral("NotificationsFeatureState(inBoxNotifications: %1, historyNotifications: %2, unreadCount: %3)")
        .arg(::describe(inBoxNotifications), ::describe(historyNotifications), QString::number(unreadCount));
}

// Operations and session may both be null; the link or the registration is then left out.
// registered_ remembers the registration so that close and the destructor undo it once between
// them.
NotificationsStramBloc::NotificationsStramBloc(std::shared_ptr<GetNotificationsListUseCase> getList,
                                               std::shared_ptr<NotificationOperationsBloc> operations,
                                               std::shared_ptr<AppSessionBloc> session, Clock& clock)
    : Bloc(NotificationsFeatureState{}), getList_(std::move(getList)), operations_(std::move(operations)),
      session_(std::move(session)), clock_(clock) {
    if (operations_)
        operationsLink_ = connect(operations_.get(), &BlocBase::stateChanged, this, &NotificationsStramBloc::onOperationsChanged);
    if (session_) {
        registered_ = true;
        session_->registerResettable(this);
    }
}

NotificationsStramBloc::~NotificationsStramBloc() {
    if (registered_ && session_) session_->unregisterResettable(this);
}

// Cuts both sources of outside calls before the base closes, so neither an answer nor a session
// reset adds an event to a closed holder.
void NotificationsStramBloc::close() {
    disconnect(operationsLink_);
    if (registered_ && session_) session_->unregisterResettable(this);
    registered_ = false;
    Bloc::close();
}

// Advancing generation_ makes suspended page loads and pauses give up when they resume. The lists
// empty here, but the published state empties only when the queued NotificationsReset is handled.
// Clearing inboxEverLoaded_ keeps resubscribed quiet until an inbox page loads again.
void NotificationsStramBloc::onSessionReset(bool) {
    // Emptied at once, so nothing of the last user's inbox is shown or counted again.
    ++generation_;
    inbox_ = ListData{};
    history_ = ListData{};
    inboxEverLoaded_ = false;
    add(NotificationsReset{});
}

void NotificationsStramBloc::resubscribed() {
    if (inboxEverLoaded_) add(NotificationsInitialize{});
}

// Compares ids, not pointers, because a page and a live message can bring separate objects for one
// notification. Entries are dereferenced unchecked, so the lists must never hold null.
bool NotificationsStramBloc::holds(const NotificationList& list, const QString& id) {
    return std::any_of(list.cbegin(), list.cend(), [&id](const NotificationRef& n) { return n->notificationId == id; });
}

NotificationsStreamLoaded NotificationsStramBloc::loaded(Which which) const {
    const ListData& d = which == Which::inbox ? inbox_ : history_;
    return NotificationsStreamLoaded{d.items, d.atEnd};
}

QCoro::Task<> NotificationsStramBloc::onEvent(NotificationsStreamEvent event, Emitter emit) {
    if (std::holds_alternative<NotificationsInitialize>(event)) {
        onInitialize();
    } else if (std::holds_alternative<GetInboxNotifications>(event)) {
        co_await onPage(Which::inbox, emit);
    } else if (std::holds_alternative<GetHistNotifications>(event)) {
        co_await onPage(Which::history, emit);
    } else if (auto* live = std::get_if<NotificationsRealTimeUpdate>(&event)) {
        // The live handlers read the notification's id without a check, so null has to stop here.
        if (!live->notification) co_return;
        if (live->isInsert) co_await onLiveInsert(live->notification, emit);
        else co_await onLiveMove(live->notification, emit);
    } else if (std::holds_alternative<NotificationsReset>(event)) {
        emit(NotificationsFeatureState{});
    }
}

// Emptying the lists is what restarts paging: onPage takes an empty list as a request for the
// first page. With the items left in place, the two events would fetch the following pages
// instead.
void NotificationsStramBloc::onInitialize() {
    inbox_.items.clear();
    history_.items.clear();
    add(GetHistNotifications{});
    add(GetInboxNotifications{});
}

// Serves both the first page and the later ones. An empty list starts from the beginning;
// otherwise nextPage continues where the last successful page stopped.
QCoro::Task<> NotificationsStramBloc::onPage(Which which, Emitter emit) {
    ListData& d = data(which);
    if (d.items.isEmpty()) {
        // An emptied list may still carry the cursor and end flag of its earlier pages; left set,
        // they would skip the first page or stop the load below.
        d.nextPage.reset();
        d.atEnd = false;
        NotificationsFeatureState next = state();
        NotificationsStreamState& mine = part(next, which);
        // The very first load publishes loading with no list at all, a later reload publishes
        // loading with an empty list, so a view can tell them apart.
        if (std::holds_alternative<NotificationsStreamInitial>(mine)) mine = NotificationsStreamLoading{};
        else mine = NotificationsStreamLoading{NotificationList{}};
        emit(std::move(next));
    }
    if (d.atEnd) co_return;
    const quint64 generation = generation_;
    // The holder can be destroyed while the request runs. After the wait, self must be tested
    // first, since reading generation_ through a dead object is undefined.
    QPointer<NotificationsStramBloc> self(this);
    ApiPaginationParams params{d.nextPage, which == Which::inbox ? kInboxQuery : kHistoryQuery};
    const Result<NotificationResponseEntity> page = co_await (*getList_)(std::move(params));
    if (!self || emit.isDone() || generation != generation_) co_return;
    ListData& now = data(which);
    // Read again after the wait: the other list or the count may have changed meanwhile, and a
    // copy taken earlier would write the old values back.
    NotificationsFeatureState next = state();
    if (!page) {
        // Only this list shows the error. Its items and nextPage stay as they were, so asking
        // again requests the same page.
        part(next, which) = NotificationsStreamError{page.error(), page.error().icon};
        emit(std::move(next));
        co_return;
    }
    // A notification already listed (a live one, a row shifted onto this page) is not listed twice.
    for (const NotificationRef& n : page->notificationsList.notifications)
        if (!holds(now.items, n->notificationId)) now.items.append(n);
    // No next page from the server means the end; further requests then return before calling the
    // use case.
    now.nextPage = page->notificationsList.nextPageUrl;
    now.atEnd = !now.nextPage.has_value();
    if (which == Which::inbox) inboxEverLoaded_ = true;
    part(next, which) = loaded(which);
    // The server's count replaces the local one, whichever list the page belongs to.
    next.unreadCount = std::max(0, page->unreadCount);
    emit(std::move(next));
}

// Publishes the inbox as loading, pauses, then puts the notification on top. The wait lets other
// events run, so what was checked before it has to be checked again after it.
QCoro::Task<> NotificationsStramBloc::onLiveInsert(NotificationRef notification, Emitter emit) {
    const QString id = notification->notificationId;
    // A notification already held (a page brought it, a resend after a reconnect) changes nothing.
    if (holds(inbox_.items, id) || holds(history_.items, id)) co_return;
    {
        NotificationsFeatureState next = state();
        next.inBoxNotifications = NotificationsStreamLoading{inbox_.items};
        emit(std::move(next));
    }
    const quint64 generation = generation_;
    QPointer<NotificationsStramBloc> self(this);
    co_await clock_.sleep(kLivePause);
    if (!self || emit.isDone() || generation != generation_) co_return;
    NotificationsFeatureState next = state();
    // A page or another live message may have added the same id during the pause. The loaded state
    // is still emitted in that case, to end the loading state published above, but the count
    // stays.
    const bool held = holds(inbox_.items, id) || holds(history_.items, id);
    if (!held) inbox_.items.prepend(notification);
    next.inBoxNotifications = loaded(Which::inbox);
    if (!held) next.unreadCount = state().unreadCount + 1;
    emit(std::move(next));
}

// Moves an answered notification from the inbox to the top of the history, with both lists shown
// as loading during the pause. The lists are changed only after the pause, so a reset in between
// leaves nothing half moved.
QCoro::Task<> NotificationsStramBloc::onLiveMove(NotificationRef notification, Emitter emit) {
    {
        NotificationsFeatureState next = state();
        next.inBoxNotifications = NotificationsStreamLoading{inbox_.items};
        next.historyNotifications = NotificationsStreamLoading{history_.items};
        emit(std::move(next));
    }
    const quint64 generation = generation_;
    QPointer<NotificationsStramBloc> self(this);
    co_await clock_.sleep(kLivePause);
    if (!self || emit.isDone() || generation != generation_) co_return;
    const QString id = notification->notificationId;
    // The number removed decides the count below: with 3 unread, removing a held entry gives 2,
    // while an id the inbox never held leaves 3.
    const qsizetype removed =
        inbox_.items.removeIf([&id](const NotificationRef& n) { return n->notificationId == id; });
    if (!holds(history_.items, id)) history_.items.prepend(notification);
    NotificationsFeatureState next = state();
    next.inBoxNotifications = loaded(Which::inbox);
    next.historyNotifications = loaded(Which::history);
    // The count falls only for a notification the inbox held, and never below 0.
    if (removed > 0) next.unreadCount = std::max(0, state().unreadCount - 1);
    emit(std::move(next));
}

// Runs on every state change of the operations holder, so it first filters out listings and
// anything but an accepted answer.
void NotificationsStramBloc::onOperationsChanged() {
    if (isClosed() || !operations_) return;
    const NotificationFeatureState& ops = operations_->state();
    if (ops.isDownloadFile) return;
    const auto* accepted = std::get_if<NotificationOperationsLoaded>(&ops.historyState);
    if (!accepted) return;
    const NotificationRef notification = accepted->notification;
    // The same accepted answer can be seen in several state changes; comparing the object stops a
    // second move or reload.
    if (notification && lastAnswered_.lock() == notification) return;  // this answer was followed already
    // Kept as a weak pointer, so remembering the last answer does not keep its notification alive.
    lastAnswered_ = notification;
    // Written into the shared object, so whoever holds the same notification sees it as read at
    // once.
    if (notification) notification->metadata.markReadAt(clock_);
    // False means move, not insert. Other kinds, and an answer without a notification, reload both
    // lists from the server.
    if (notification && notification->kind() == NotificationKind::informative) add(NotificationsRealTimeUpdate{notification, false});
    else add(NotificationsInitialize{});
}
