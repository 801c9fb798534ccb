#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// One rule of a new password, as the checklist shows it.
struct PasswordRule {
    QString label;
    bool satisfied = false;
    bool operator==(const PasswordRule&) const = default;
};

namespace password_rules {

// The 29 characters that meet the special-character rule.
const QString& specialCharacters();
// The four rules for the password as typed (untrimmed), in order: length of 8 UTF-16 units,
// an ASCII lower- and upper-case letter, an ASCII digit, a special character.
std::vector<PasswordRule> rulesFor(const QString& password, bool arabic);
bool allPass(const QString& password);
// The confirmation is not empty and equals the password exactly.
bool confirmMatches(const QString& password, const QString& confirmation);
// "Passwords do not match." once the confirmation is not empty and differs; otherwise none.
std::optional<QString> mismatchHint(const QString& password, const QString& confirmation, bool arabic);

}  // namespace password_rules

namespace otp_countdown {

// The seconds until resend is allowed: 0 for an expired code, no expiry or one that is not an
// ISO 8601 date-time (a time without a zone is local time); 60 for an expiry already past;
// otherwise the whole seconds from now to it.
int computeRemaining(bool isOtpExp, const std::optional<QString>& otpExpTime, const QDateTime& now);
// "mm:ss" below an hour, "hh:mm:ss" from an hour on.
QString countdownLabel(int seconds);
// "sending ...", "Resend", or "Resend (mm:ss)".
QString resendLabel(bool resending, int seconds, bool arabic);

}  // namespace otp_countdown
