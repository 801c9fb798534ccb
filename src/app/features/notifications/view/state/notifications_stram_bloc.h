#pragma once

#include <QMetaObject>
#include <memory>

#include "core/app_session/application/session_resettable.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/notifications/application/get_notifications_list_use_case.h"
#include "features/notifications/view/state/notifications_stream_event.h"
#include "features/notifications/view/state/notifications_stream_state.h"

class AppSessionBloc;
class NotificationOperationsBloc;

// The user's inbox (unread) and history (read), each paged from the server, and the unread
// count. Live notifications go on top of the inbox after a one-second pause; an accepted answer
// marks its notification read and moves it (informative) or reloads both lists (other kinds).
// A notification already held is never held twice; the count never drops below 0; a session
// reset empties both lists and the count.
class NotificationsStramBloc final : public Bloc<NotificationsStreamEvent, NotificationsFeatureState>,
                                     public SessionResettable {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLivePause{1000};
    static inline const QString kInboxQuery = QStringLiteral("?status=unread");
    static inline const QString kHistoryQuery = QStringLiteral("?status=read");

    // The operations holder, the session and the clock must outlive it; the session may be none.
    NotificationsStramBloc(std::shared_ptr<GetNotificationsListUseCase> getList,
                           std::shared_ptr<NotificationOperationsBloc> operations,
                           std::shared_ptr<AppSessionBloc> session, Clock& clock);
    ~NotificationsStramBloc() override;

    void onSessionReset(bool hasActiveSession) override;
    // The user's notification channel was joined again after a loss: reload once when the inbox
    // was ever loaded, for what came meanwhile.
    void resubscribed();
    void close() override;

    const NotificationList& inbox() const { return inbox_.items; }
    const NotificationList& history() const { return history_.items; }

protected:
    QCoro::Task<> onEvent(NotificationsStreamEvent event, Emitter emit) override;

private:
    struct ListData {
        NotificationList items;
        std::optional<QString> nextPage;
        bool atEnd = false;
    };
    enum class Which { inbox, history };

    ListData& data(Which which) { return which == Which::inbox ? inbox_ : history_; }
    static NotificationsStreamState& part(NotificationsFeatureState& state, Which which) {
        return which == Which::inbox ? state.inBoxNotifications : state.historyNotifications;
    }
    static bool holds(const NotificationList& list, const QString& id);
    NotificationsStreamLoaded loaded(Which which) const;

    QCoro::Task<> onPage(Which which, Emitter emit);
    void onInitialize();
    QCoro::Task<> onLiveInsert(NotificationRef notification, Emitter emit);
    QCoro::Task<> onLiveMove(NotificationRef notification, Emitter emit);
    void onOperationsChanged();

    std::shared_ptr<GetNotificationsListUseCase> getList_;
    std::shared_ptr<NotificationOperationsBloc> operations_;
    std::shared_ptr<AppSessionBloc> session_;
    Clock& clock_;
    bool registered_ = false;
    QMetaObject::Connection operationsLink_;
    std::weak_ptr<BaseNotificationEntity> lastAnswered_;

    ListData inbox_;
    ListData history_;
    bool inboxEverLoaded_ = false;
    // Advanced by every reset: a page or a pause begun before it is dropped.
    quint64 generation_ = 0;
};
