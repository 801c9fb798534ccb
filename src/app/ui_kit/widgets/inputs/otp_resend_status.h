#pragma once

#include <QString>

// How the resend of a one-time code is going, as the host reports it.
enum class OtpResendStatus { idle, sending, sent, failed };

// "OtpResendStatus." followed by the value's name.
QString toString(OtpResendStatus status);
