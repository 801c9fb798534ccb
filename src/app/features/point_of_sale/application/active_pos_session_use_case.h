#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/result.h"

class SessionDao;

// The open point-of-sale session as the screens read it: once, or live.
class ActivePosSessionUseCase {
public:
    using OnSession = std::function<void(const std::optional<db::PosSession>&)>;

    explicit ActivePosSessionUseCase(std::shared_ptr<SessionDao> sessions);

    // The open session, none without one.
    QCoro::Task<Result<std::optional<db::PosSession>>> read();
    // The open session's cashier information text, none without a session or text.
    QCoro::Task<Result<std::optional<QString>>> cashierInfo();
    // Delivered at once and again whenever the sessions change.
    db::WatchSubscription watch(QObject* context, OnSession onValue);

private:
    std::shared_ptr<SessionDao> sessions_;
};
