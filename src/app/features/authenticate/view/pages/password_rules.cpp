/*
 * Stateless helpers for a reset form: one group judges a new password and its confirmation, the
 * other turns a code's expiry text into a wait and a button label. The checklist and the overall
 * verdict share one evaluation in rulesFor, so they cannot disagree. In the countdown group,
 * computeRemaining yields seconds in the form resendLabel takes, and resendLabel leaves the digits
 * to countdownLabel.
 */
#include "features/authenticate/view/pages/password_rules.h"

#include <algorithm>
#include <limits>

namespace password_rules {

const QString& specialCharacters() {
    static const QString characters = QStringLiteral("!@#$%^&*(),.?\":{}|<>_-+=/[]\\;");
    return characters;
}

namespace {
// Tests one UTF-16 unit at a time, so a character stored as a surrogate pair is seen as two units.
// Empty text gives false.
bool hasAny(const QString& text, auto test) {
    for (const QChar c : text)
        if (test(c.unicode())) return true;
    return false;
}
}  // namespace

std::vector<PasswordRule> rulesFor(const QString& password, bool arabic) {
    const bool length = password.size() >= 8;
    // Needs one letter from each range. The ranges are plain ASCII, so "é" or an Arabic letter
    // counts for neither.
    const bool cases = hasAny(password, [](char16_t c) { return c >= u'a' && c <= u'z'; }) &&
                       hasAny(password, [](char16_t c) { return c >= u'A' && c <= u'Z'; });
    const bool digit = hasAny(password, [](char16_t c) { return c >= u'0' && c <= u'9'; });
    const QString& specials = specialCharacters();
    const bool special = hasAny(password, [&specials](char16_t c) { return specials.contains(QChar(c)); });
    if (arabic)
        return {{QStringLiteral("يجب أن تتكون من ٨ أحرف على الأقل"), length},
                {QStringLiteral("يجب أن تحتوي على حروف كبيرة وصغيرة"), cases},
                {QStringLiteral("يجب أن تتضمن رقمًا واحدًا على الأقل (0-9)"), digit},
                {QStringLiteral("يجب أن تحتوي على رمز (مثل @, #, $, %)"), special}};
    return {{QStringLiteral("At least 8 characters long"), length},
            {QStringLiteral("Uppercase and lowercase letters"), cases},
            {QStringLiteral("Includes at least one number (0-9)"), digit},
            {QStringLiteral("Special character (e.g., @, #, $, %, etc.)"), special}};
}

bool allPass(const QString& password) {
    // The language only picks labels, so either value of the flag gives the same verdict.
    for (const PasswordRule& rule : rulesFor(password, false))
        if (!rule.satisfied) return false;
    return true;
}

bool confirmMatches(const QString& password, const QString& confirmation) {
    return !confirmation.isEmpty() && confirmation == password;
}

std::optional<QString> mismatchHint(const QString& password, const QString& confirmation, bool arabic) {
    // An empty confirmation gives no hint even though confirmMatches is false for it too, so a
    // form can be incomplete without showing an error.
    if (confirmation.isEmpty() || confirmation == password) return std::nullopt;
    return arabic ? QStringLiteral("كلمتا المرور غير متطابقتين.") : QStringLiteral("Passwords do not match.");
}

}  // namespace password_rules

namespace otp_countdown {

int computeRemaining(bool isOtpExp, const std::optional<QString>& otpExpTime, const QDateTime& now) {
    if (isOtpExp || !otpExpTime) return 0;
    QString text = otpExpTime->trimmed();
    // Index 10 is the place right after "yyyy-MM-dd"; the size check comes first because at()
    // needs a valid index.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' ')) text[10] = QLatin1Char('T');  // the date-time space form
    const QDateTime expiry = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!expiry.isValid()) return 0;
    const qint64 seconds = now.msecsTo(expiry) / 1000;  // truncated toward zero
    // An expiry 90,500 ms ahead gives 90. One 900 ms ahead truncates to 0 and gets 60, just like a
    // past one, so 0 comes only from the early returns above. The cap keeps the cast to int in
    // range.
    return seconds <= 0 ? 60 : static_cast<int>(std::min<qint64>(seconds, std::numeric_limits<int>::max()));
}

QString countdownLabel(int seconds) {
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // 3725 seconds split into 1, 2 and 5 and read "01:02:05"; 125 seconds read "02:05". Two digits
    // is a minimum width, so 100 hours or more simply take more.
    const int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    if (seconds < 3600) return two(m) + QLatin1Char(':') + two(s);
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

QString resendLabel(bool resending, int seconds, bool arabic) {
    // A request under way wins over any seconds left, so the countdown is hidden while sending.
    if (resending) return arabic ? QStringLiteral("جاري الإرسال ...") : QStringLiteral("sending ...");
    const QString resend = arabic ? QStringLiteral("إعادة الإرسال") : QStringLiteral("Resend");
    if (seconds <= 0) return resend;
    return resend + QStringLiteral(" (") + countdownLabel(seconds) + QLatin1Char(')');
}

}  // namespace otp_countdown
