/*
 * Builds the texts of the two states that carry data, passing the token through maskSecret before
 * it is inserted.
 */
#include "features/admin/view/admin_session_state.h"

#include "core/helpers/secret_mask.h"

QString AdminSessionActive::describe() const {
    return QStringLiteral("AdminSessionState.active(token: %1)").arg(maskSecret(token));
}

QString AdminSessionFailed::describe() const {
    return QStringLiteral("AdminSessionState.failed(failure: %1)").arg(failure.describe());
}
