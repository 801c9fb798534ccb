/*
 * Writes what the state holders do to the logger: events and transitions as info lines, handler
 * errors at error level. Each call logs on its own and keeps nothing between calls.
 */
#include "core/services/logging/app_bloc_observer.h"

#include "core/services/logging/logger_logging.h"
#include "core/state/bloc_base.h"

void AppBlocObserver::onEvent(const BlocBase& bloc, const QString& eventType, const QString& eventText) {
    logger_.info(QStringLiteral("Bloc: ") + bloc.blocName() + QStringLiteral(" | ") + eventType);
    // Event and state texts can be long, so 200 characters are kept here and 100 of a new state.
    logger_.info(QStringLiteral("Event: ") + eventText.left(200));
}

void AppBlocObserver::onTransition(const BlocBase& bloc, const BlocTransition& transition) {
    logger_.info(QStringLiteral("Bloc: ") + bloc.blocName() + QStringLiteral(" | ") + transition.eventType);
    logger_.info(QStringLiteral("Transition: ") + transition.currentStateType + QStringLiteral(" => ") +
                 transition.nextStateType);
    logger_.info(QStringLiteral("New State: ") + transition.nextStateText.left(100));
}

void AppBlocObserver::onError(const BlocBase& bloc, const QString& error) {
    // The error goes in twice: within the readable line and as the logger's separate error
    // argument.
    logger_.error(QStringLiteral("Bloc: ") + bloc.blocName() + QStringLiteral(" | ") + error, error);
}
