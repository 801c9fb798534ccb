/*
 * Turns a state into one line of text, with its kind, its snapshot and, for an error, the cause.
 */
#include "core/app_session/application/app_session_state.h"

QString AppSessionState::describe() const {
    const QString shown = snapshot ? snapshot->describe() : QStringLiteral("null");
    switch (status) {
        case AppSessionStatus::bootstrapping: return QStringLiteral("AppSessionState.bootstrapping(snapshot: %1)").arg(shown);
        case AppSessionStatus::idle: return QStringLiteral("AppSessionState.idle(snapshot: %1)").arg(shown);
        case AppSessionStatus::processing: return QStringLiteral("AppSessionState.processing(snapshot: %1)").arg(shown);
        case AppSessionStatus::error:
            // An error state without a failure prints an empty cause.
            return QStringLiteral("AppSessionState.error(cause: %1, snapshot: %2)").arg(failure ? failure->en : QString(), shown);
    }
    // Reached only if status holds a value that no case above names.
    return {};
}
