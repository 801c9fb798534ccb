/*
 * Sends notification answers and fetches the files uploaded for a notification, reporting both
 * through one state. Answers move historyState and file requests move uploadFileState, each from
 * loading to loaded or error, and isDownloadFile tells which of the two kinds moved last. The ids
 * in inFlight_ and accepted_ keep a notification from being answered twice. A handler copies the
 * current state, changes its own part and emits the copy, so the other part is kept.
 */
#include "features/notifications/view/state/notification_operations_bloc.h"

#include <QPointer>

namespace {
// Inside a member named describe, the plain name finds the member and hides the free function;
// this wrapper reaches the free one.
QString stateText(const NotificationOperationsState& state) { return describe(state); }
}  // namespace

QString NotificationOperationsLoaded::describe() const {
    return QStringLiteral("NotificationOperationsState.loaded(userUploadedFiles: %1, notification: %2, isMarkAll: %3, resp: %4)")
        .arg(userUploadedFiles ? userUploadedFiles->describe() : QStringLiteral("null"),
             notification ? notification->describe() : QStringLiteral("null"),
             isMarkAll ? QStringLiteral("true") : QStringLiteral("false"),
             resp ? QStringLiteral("{%1}").arg(QStringList(resp->entries.keys()).join(QStringLiteral(", ")))
                  : QStringLiteral("null"));
}

QString NotificationOperationsError::describe() const {
    return QStringLiteral("NotificationOperationsState.error(failure: %1, icon: %2)").arg(failure.describe(), icon);
}

QString NotificationFeatureState::describe() const {
    return QStringLiteral("NotificationFeatureState(isDownloadFile: %1, historyState: %2, uploadFileState: %3)")
        .arg(isDownloadFile ? QStringLiteral("true") : QStringLiteral("false"), stateText(historyState),
             stateText(uploadFileState));
}

QString NotificationSendResponse::describe() const {
    return QStringLiteral("NotificationOperationsEvent.sendResponse(params: %1, notification: %2)")
        .arg(params.describe(), notification ? notification->describe() : QStringLiteral("null"));
}

// The toast function may be empty; it is tested before each use.
NotificationOperationsBloc::NotificationOperationsBloc(std::shared_ptr<GetUploadedFilesUsecase> getUploadedFiles,
                                                       std::shared_ptr<NotificationSendResponseUseCase> sendResponse,
                                                       Toast toast)
    : Bloc(NotificationFeatureState{}), getUploadedFiles_(std::move(getUploadedFiles)),
      sendResponse_(std::move(sendResponse)), toast_(std::move(toast)) {}

// The index is taken from an event built with that type, so reordering the event types does not
// break the comparison.
EventMode NotificationOperationsBloc::modeOf(std::size_t alternative) const {
    // Answers start at once, so a second press finds the first under way and is dropped.
    return alternative == NotificationOperationsEvent(NotificationSendResponse{}).index() ? EventMode::concurrent
                                                                                          : EventMode::sequential;
}

// The event is taken by value and lives in this coroutine's frame, so the pointers into it stay
// valid until its contents are moved to a handler.
QCoro::Task<> NotificationOperationsBloc::onEvent(NotificationOperationsEvent event, Emitter emit) {
    if (std::holds_alternative<NotificationOperationsStarted>(event)) {
        onStarted(emit);
    } else if (auto* send = std::get_if<NotificationSendResponse>(&event)) {
        co_await onSendResponse(std::move(*send), emit);
    } else if (auto* files = std::get_if<NotificationGetUploadedFiles>(&event)) {
        co_await onGetUploadedFiles(std::move(*files), emit);
    }
}

void NotificationOperationsBloc::onStarted(Emitter emit) {
    NotificationFeatureState next = state();
    // A rebuilt card does not clear an answer that is still being sent.
    if (inFlight_.isEmpty()) next.historyState = NotificationOperationsInitial{};
    next.uploadFileState = NotificationOperationsInitial{};
    emit(std::move(next));
}

QCoro::Task<> NotificationOperationsBloc::onSendResponse(NotificationSendResponse event, Emitter emit) {
    // This copy keeps the notification at hand for the result after the wait.
    const NotificationRef notification = event.notification;
    if (!notification) co_return;
    const QString id = notification->notificationId;
    // Dropped without a state change or toast when an answer is under way, was accepted earlier,
    // or the notification is read. accepted_ covers the time when the notification held by a card
    // does not yet count as read.
    if (inFlight_.contains(id) || accepted_.contains(id) || notification->isRead()) co_return;
    // Entered before the first wait; otherwise a second event could pass the check above while
    // this one is suspended.
    inFlight_.insert(id);
    Q_EMIT answeringChanged();
    {
        NotificationFeatureState next = state();
        next.isDownloadFile = false;
        next.historyState = NotificationOperationsLoading{};
        emit(std::move(next));
    }
    // The holder may be destroyed during the wait. The pointer is then null, and the code returns
    // before touching a member.
    QPointer<NotificationOperationsBloc> self(this);
    const Result<LocalizedMap> result = co_await (*sendResponse_)(std::move(event.params));
    if (!self) co_return;
    inFlight_.remove(id);
    // The state is read again because a file request may have changed uploadFileState during the
    // wait; the earlier copy would undo that.
    NotificationFeatureState next = state();
    next.isDownloadFile = false;
    if (result) {
        // Only a success is remembered. After a failure the id is in neither set, so the same
        // notification can be answered again.
        accepted_.insert(id);
        // A reply without text is replaced by the stock message kSent.
        if (toast_) toast_(result->hasText() ? *result : kSent, false);
        next.historyState = NotificationOperationsLoaded{std::nullopt, notification, false, *result};
    } else {
        if (toast_) toast_(LocalizedMap{{{QStringLiteral("en"), result.error().en}, {QStringLiteral("ar"), result.error().ar}}}, true);
        next.historyState = NotificationOperationsError{result.error(), result.error().icon};
    }
    emit(std::move(next));
    // Signalled after success and failure alike, once the id has left inFlight_ and the new state
    // is emitted.
    Q_EMIT answeringChanged();
}

QCoro::Task<> NotificationOperationsBloc::onGetUploadedFiles(NotificationGetUploadedFiles event, Emitter emit) {
    {
        NotificationFeatureState next = state();
        next.isDownloadFile = true;
        next.uploadFileState = NotificationOperationsLoading{};
        emit(std::move(next));
    }
    QPointer<NotificationOperationsBloc> self(this);
    const Result<UserFileRespModel> result = co_await (*getUploadedFiles_)(std::move(event.notificationId));
    if (!self) co_return;
    // Read again after the wait, since an answer running at the same time may have moved
    // historyState.
    NotificationFeatureState next = state();
    next.isDownloadFile = true;
    // No notification or reply belongs to a file request, so those are empty. A failure shows no
    // toast here and is reported through the state alone.
    if (result) next.uploadFileState = NotificationOperationsLoaded{*result, nullptr, true, std::nullopt};
    else next.uploadFileState = NotificationOperationsError{result.error(), result.error().icon};
    emit(std::move(next));
}
