#pragma once

#include <QMetaObject>
#include <memory>

#include "core/services/realtime/realtime_session.h"

class AppSessionBloc;
class AppSessionPrefs;
class HttpClientManager;

// The realtime socket's view of the application session: the state holder's snapshot and its
// changes, the bearer tokens the REST client holds (else their stored copies), and the unbinding
// of the device when the server refuses a critical channel.
class AppRealtimeSession final : public RealtimeSession {
    Q_OBJECT
public:
    AppRealtimeSession(std::shared_ptr<AppSessionBloc> bloc, std::shared_ptr<HttpClientManager> httpClient,
                       std::shared_ptr<AppSessionPrefs> prefs, QObject* parent = nullptr);
    ~AppRealtimeSession() override;

    AppSessionSnapshotPtr snapshot() const override;
    QCoro::Task<std::optional<QString>> token(RealtimeTokenKind kind) override;
    void unbindDevice() override;

private:
    std::shared_ptr<AppSessionBloc> bloc_;
    std::shared_ptr<HttpClientManager> httpClient_;
    std::shared_ptr<AppSessionPrefs> prefs_;
    QMetaObject::Connection subscription_;
};
