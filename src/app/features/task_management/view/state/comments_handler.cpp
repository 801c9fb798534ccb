/*
 * Keeps the open task's comments current: it loads them by pages, posts new ones and applies live
 * changes. A written comment first appears as a local message, whose status onUpdateLocaleMsg
 * moves along while onAddComment waits for the server. The coroutines read state() again after
 * each wait, because other events may have changed it meanwhile. Once confirmed, a local message
 * carries the server's comment id as text, and that shared id lets the post's answer and the live
 * event recognise each other. The closing UpdateTaskList event carries the open task's changes
 * over to the lists.
 */
#include <QPointer>
#include <QUrl>

#include "features/task_management/view/state/task_list_ordering.h"
#include "features/task_management/view/state/tasks_bloc.h"

namespace {

qsizetype indexOfMessage(const QList<LocalMessage>& messages, const QString& id) {
    for (qsizetype i = 0; i < messages.size(); ++i)
        if (messages.at(i).id == id) return i;
    return -1;
}

// The next page's information; a page that says more without a new cursor ends the paging, so
// asking never runs on without end.
CursorPaginationRef pagingOf(const CursorPaginationRef& page, const std::optional<QString>& sent) {
    if (!page || !page->hasMorePages) return page;
    // With "abc" sent, an answer of "abc" and more pages is turned into the end of paging, while
    // "abd" passes. On the first request nothing was sent, so a cursor in the answer counts as
    // new.
    if (page->nextCursor && page->nextCursor != sent) return page;
    return std::make_shared<const CursorPagination>(CursorPagination{std::nullopt, false});
}

}  // namespace

QCoro::Task<> TasksBloc::onGetComments(Emitter emit) {
    // A copy, not a reference, since the emits below replace the state while these values are
    // still needed.
    const std::optional<TaskEntity> open = state().selectedTask;
    if (!open || !open->comments.pagination || !open->comments.pagination->hasMorePages) co_return;
    // The bloc may be destroyed during the wait; this pointer then turns null and the coroutine
    // stops before it touches a member.
    QPointer<TasksBloc> self(this);
    const std::optional<QString> cursor = open->comments.pagination->nextCursor;
    const qint64 taskId = open->id;
    // Task 7 without a cursor gives "/7/comments?cursor=null"; a cursor "a+b" goes out as "a%2Bb".
    const QString query = QStringLiteral("/") + QString::number(taskId) + QStringLiteral("/comments?cursor=") +
                          (cursor ? QString::fromLatin1(QUrl::toPercentEncoding(*cursor)) : QStringLiteral("null"));
    TasksFeaturesState loading = state();
    loading.taskActions = TasksInitial{};
    loading.comment = TasksLoading{};
    emit(std::move(loading));

    // The local shared pointer keeps the use case alive through the wait, even if the bloc goes
    // away.
    const std::shared_ptr<FetchCommentUseCase> fetch = useCases_.fetchComments;
    ApiPaginationParams pageParams{std::nullopt, query};
    const Result<Comments> page = co_await (*fetch)(std::move(pageParams));
    if (!self || emit.isDone()) co_return;
    TasksFeaturesState next = state();
    if (!page) {
        next.comment = errorState(page.error());
        emit(std::move(next));
        co_return;
    }
    // The page belongs to the task open now, when it is still the one asked for.
    if (!next.selectedTask || next.selectedTask->id != taskId) {
        // The loading state sent before the wait still has to end, though the page itself is
        // dropped.
        next.comment = loadedEmpty();
        emit(std::move(next));
        co_return;
    }
    TaskEntity task = *next.selectedTask;
    // Received local messages give way to the comments of the page, at most one for each comment
    // in it. With three received and a page of two, the first two are dropped and the third stays;
    // messages with another status are kept.
    qsizetype dropping = 0;
    for (const LocalMessage& message : task.comments.localMessages)
        if (message.status == MessageStatus::recieved) ++dropping;
    dropping = std::min(dropping, page->comments.size());
    QList<LocalMessage> locals;
    for (const LocalMessage& message : task.comments.localMessages) {
        if (message.status == MessageStatus::recieved && dropping > 0) {
            --dropping;
            continue;
        }
        locals.append(message);
    }
    // Without a cursor the list starts over; with one, the page is added behind what is there.
    QList<CommentEntity> comments = cursor ? task.comments.comments : QList<CommentEntity>();
    for (const CommentEntity& comment : page->comments) {
        bool listed = false;
        // A comment can already be here through a live insert or a post made during the wait, so
        // ids are compared before appending.
        for (const CommentEntity& kept : comments) listed = listed || kept.id == comment.id;
        if (!listed) comments.append(comment);
    }
    const CursorPaginationRef paging = pagingOf(page->pagination, cursor);
    task.comments = Comments{std::move(comments), paging, std::move(locals)};
    next.selectedTask = std::move(task);
    next.comment = loadedEmpty();
    emit(std::move(next));
    // The request queued after a cursorless page fetches the following one, and returns at its
    // first check when the paging has ended.
    if (!cursor) add(GetComments{});
    else add(UpdateTaskList{});
}

// Takes either a new comment or a failed local message to send again. Both become a request and a
// local message, which is shown first, then posted, then marked received or failed.
QCoro::Task<> TasksBloc::onAddComment(AddComment event, Emitter emit) {
    QPointer<TasksBloc> self(this);
    CommentParams request;
    LocalMessage local;
    if (const auto* params = std::get_if<CommentParams>(&event.params)) {
        request = *params;
        local = LocalMessage{LocalMessage::newId(), params->message, true, params->mentionedUserIds,
                             MessageStatus::pending, LocalMessage::newCommentStamp(clock_.now().toLocalTime())};
    } else {
        const LocalMessage& again = std::get<LocalMessage>(event.params);
        // This reference into the state is used only before the first emit, and what is needed
        // later is copied out of it.
        const std::optional<TaskEntity>& open = state().selectedTask;
        if (!open) co_return;
        // Only a failed message goes again: a second "Resend" finds it sending or confirmed.
        const qsizetype at = indexOfMessage(open->comments.localMessages, again.id);
        if (at < 0 || open->comments.localMessages.at(at).status != MessageStatus::failed) co_return;
        request = CommentParams{open->id, again.text, again.notifiedUsers};
        // The message keeps its id, so the call below changes the status of the listed one instead
        // of adding a second.
        local = again.copyWith(std::nullopt, MessageStatus::sending);
    }
    // This call ends by setting the comment part to loaded, so the loading state can only be
    // emitted after it.
    onUpdateLocaleMsg(UpdateLocaleMsg{local, false}, emit);
    TasksFeaturesState loading = state();
    loading.taskActions = TasksInitial{};
    loading.comment = TasksLoading{};
    emit(std::move(loading));

    const std::shared_ptr<AddCommentUsecase> post = useCases_.addComment;
    const Result<CommentEntity> created = co_await (*post)(request);
    if (!self || emit.isDone()) co_return;
    if (!created) {
        // The message is marked failed before the error goes out; in the other order the loaded
        // state from this call would replace the error.
        onUpdateLocaleMsg(UpdateLocaleMsg{local.copyWith(std::nullopt, MessageStatus::failed), false}, emit);
        TasksFeaturesState failed = state();
        failed.comment = errorState(created.error());
        emit(std::move(failed));
        co_return;
    }
    TasksFeaturesState next = state();
    if (!next.selectedTask) {
        next.comment = loadedEmpty();
        emit(std::move(next));
        co_return;
    }
    TaskEntity task = *next.selectedTask;
    const QString serverId = QString::number(created->id);
    // The position is looked up after the wait, as messages may have been added or removed in
    // between.
    const qsizetype at = indexOfMessage(task.comments.localMessages, local.id);
    // For server id 42 the message takes the id "42", under which a later live delete finds it.
    if (at >= 0) {
        // A live insert may have shown this comment already: it shows once.
        if (indexOfMessage(task.comments.localMessages, serverId) >= 0) task.comments.localMessages.removeAt(at);
        else task.comments.localMessages[at] = task.comments.localMessages.at(at).copyWith(serverId, MessageStatus::recieved);
    }
    // A live insert that came before the answer has already put the comment in front.
    if (!task.comments.hasComment(created->id)) task.comments.comments.prepend(*created);
    next.selectedTask = std::move(task);
    next.comment = loadedEmpty();
    emit(std::move(next));
    add(UpdateTaskList{});
}

// Adds a message, changes its status or deletes it, matched by id. It doesn't wait for anything,
// so a caller finds the result in state() as soon as it returns.
void TasksBloc::onUpdateLocaleMsg(UpdateLocaleMsg event, Emitter emit) {
    const std::optional<TaskEntity> open = state().selectedTask;
    if (!open) return;
    QList<LocalMessage> messages = open->comments.localMessages;
    const qsizetype at = indexOfMessage(messages, event.localeMessage.id);
    if (event.isDelete) {
        if (at >= 0) {
            TasksFeaturesState loading = state();
            loading.taskActions = TasksInitial{};
            loading.comment = TasksLoading{};
            emit(std::move(loading));
            messages.removeAt(at);
        }
    } else if (at >= 0) {
        // Only the status is taken from the event; the listed message keeps its own text and
        // users.
        messages[at] = messages.at(at).copyWith(std::nullopt, event.localeMessage.status);
    } else {
        messages.append(event.localeMessage);
    }
    TaskEntity task = *open;
    task.comments.localMessages = std::move(messages);
    // Just the list of the current tab is touched here, and only if it holds the open task.
    ListData& data = list(currentTab_);
    const qsizetype listed = task_list_ordering::indexOfTask(data.tasks, task.id);
    if (listed >= 0) data.tasks[listed] = shareTask(task);
    TasksFeaturesState next = state();
    next.selectedTask = std::move(task);
    next.taskActions = TasksInitial{};
    next.comment = loadedEmpty();
    emit(std::move(next));
    if (event.isDelete) add(UpdateTaskList{});
}

// Applies a live insert or delete to each copy of the task: those in the lists and the open one.
// Each copy decides for itself, so one that already shows the comment stays as it is while another
// still gets it.
void TasksBloc::onReceiveComment(ReceiveComment event, Emitter emit) {
    if (!event.taskId || !event.commentId) return;
    const qint64 commentId = *event.commentId;
    const std::optional<qint64> actor = currentActor();
    const std::optional<QString> me = actor ? std::optional<QString>(QString::number(*actor)) : std::nullopt;
    const QString localId = QString::number(commentId);
    const QDateTime now = clock_.now().toLocalTime();

    auto apply = [&](TaskEntity& task) -> bool {
        Comments& c = task.comments;
        if (event.opt == u"delete") {
            bool changed = false;
            // Going backwards, a removal doesn't shift the entries still to be checked.
            for (qsizetype i = c.comments.size() - 1; i >= 0; --i)
                if (c.comments.at(i).id == commentId) {
                    c.comments.removeAt(i);
                    changed = true;
                }
            const qsizetype at = indexOfMessage(c.localMessages, localId);
            if (at >= 0) {
                c.localMessages.removeAt(at);
                changed = true;
            }
            return changed;
        }
        // An unknown operation, an insert without its comment and a repeated insert all count as
        // no change.
        if (event.opt != u"insert" || !event.comment || c.hasComment(commentId)) return false;
        c.comments.prepend(*event.comment);
        const bool mine = me && event.comment->commentatorId == me;
        // The local message gets the server's id from the start, so onAddComment, if its answer
        // comes later, removes its own pending entry instead of showing two.
        c.localMessages.prepend(LocalMessage{localId, event.comment->originalText, mine, {}, MessageStatus::recieved,
                                             LocalMessage::receivedStamp(now)});
        return true;
    };

    QList<TaskTab> changedLists;
    for (TaskTab tab : {TaskTab::assigned, TaskTab::leader, TaskTab::reporter}) {
        ListData& data = list(tab);
        const qsizetype at = task_list_ordering::indexOfTask(data.tasks, *event.taskId);
        if (at < 0) continue;
        // Works on a copy, and the list entry is swapped only if something changed.
        TaskEntity changed = *data.tasks.at(at);
        if (!apply(changed)) continue;
        data.tasks[at] = shareTask(std::move(changed));
        changedLists.append(tab);
    }
    std::optional<TaskEntity> open = state().selectedTask;
    const bool openChanged = open && open->id == *event.taskId && apply(*open);
    // When no copy changed, no state goes out and listeners aren't woken.
    if (changedLists.isEmpty() && !openChanged) return;
    TasksFeaturesState next = state();
    for (TaskTab tab : changedLists) partOf(next, tab) = listLoaded(tab);
    if (openChanged) next.selectedTask = std::move(open);
    emit(std::move(next));
}
