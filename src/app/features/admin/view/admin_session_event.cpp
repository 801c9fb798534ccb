/*
 * Builds the login event's text from the description the credentials give of themselves.
 */
#include "features/admin/view/admin_session_event.h"

QString AdminSessionLoginRequested::describe() const {
    return QStringLiteral("AdminSessionEvent.loginRequested(creds: %1)").arg(creds.describe());
}
