#pragma once

#include <QSet>
#include <functional>
#include <memory>

#include "core/state/bloc.h"
#include "features/notifications/application/get_uploaded_files_usecase.h"
#include "features/notifications/application/notification_send_response_use_case.h"
#include "features/notifications/view/state/notification_operations_event.h"
#include "features/notifications/view/state/notification_operations_state.h"

// What a user does to one notification: answering it (mark read, an option, a selection, files)
// and listing the files uploaded for it. Each answer reaches the server once: an answer for a
// notification whose answer is under way, that is read, or whose answer was accepted this run is
// dropped. The outcome of an answer is shown in a toast and published in the state.
class NotificationOperationsBloc final : public Bloc<NotificationOperationsEvent, NotificationFeatureState> {
    Q_OBJECT
public:
    // Shows a toast with the text in the navigator's language; none without a navigator.
    using Toast = std::function<void(const LocalizedMap& text, bool isError)>;

    NotificationOperationsBloc(std::shared_ptr<GetUploadedFilesUsecase> getUploadedFiles,
                               std::shared_ptr<NotificationSendResponseUseCase> sendResponse, Toast toast);

    // Whether an answer to the notification is being sent (its controls show busy).
    bool isAnswering(const QString& notificationId) const { return inFlight_.contains(notificationId); }
    bool wasAccepted(const QString& notificationId) const { return accepted_.contains(notificationId); }

    static inline const LocalizedMap kSent{{{QStringLiteral("en"), QStringLiteral("Response sent")},
                                             {QStringLiteral("ar"), QStringLiteral("تم إرسال الرد")}}};

Q_SIGNALS:
    // An answer started or ended: the busy flags changed.
    void answeringChanged();

protected:
    QCoro::Task<> onEvent(NotificationOperationsEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    void onStarted(Emitter emit);
    QCoro::Task<> onSendResponse(NotificationSendResponse event, Emitter emit);
    QCoro::Task<> onGetUploadedFiles(NotificationGetUploadedFiles event, Emitter emit);

    std::shared_ptr<GetUploadedFilesUsecase> getUploadedFiles_;
    std::shared_ptr<NotificationSendResponseUseCase> sendResponse_;
    Toast toast_;
    QSet<QString> inFlight_;
    QSet<QString> accepted_;
};
