/*
 * Maps a resend status to its qualified name as text.
 */
#include "ui_kit/widgets/inputs/otp_resend_status.h"

QString toString(OtpResendStatus status) {
    switch (status) {
        case OtpResendStatus::idle: return QStringLiteral("OtpResendStatus.idle");
        case OtpResendStatus::sending: return QStringLiteral("OtpResendStatus.sending");
        case OtpResendStatus::sent: return QStringLiteral("OtpResendStatus.sent");
        case OtpResendStatus::failed: return QStringLiteral("OtpResendStatus.failed");
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which gives an
    // empty string.
    return {};
}
