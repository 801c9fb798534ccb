#pragma once

#include "core/state/bloc_observer.h"

class Logger;

// Logs every event and transition of every state holder, and their handler errors.
class AppBlocObserver final : public BlocObserver {
public:
    explicit AppBlocObserver(Logger& logger) : logger_(logger) {}
    void onEvent(const BlocBase& bloc, const QString& eventType, const QString& eventText) override;
    void onTransition(const BlocBase& bloc, const BlocTransition& transition) override;
    void onError(const BlocBase& bloc, const QString& error) override;

private:
    Logger& logger_;
};
