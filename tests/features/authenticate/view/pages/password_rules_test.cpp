/*
 * Checks the plain functions behind the sign-in pages: the password rules, the countdown on the
 * resend label, and the offset and opacity of a page transition. Values go in and values come out,
 * so no window or running event loop is needed. The current time is an argument too, which keeps
 * the countdown results the same on each run. The larger checks walk tables of cases, and a
 * failing row prints its password or name.
 */
#include "features/authenticate/view/pages/password_rules.h"

#include <gtest/gtest.h>

#include "features/authenticate/view/pages/slide_fade_transition.h"

namespace {

// Reduces the rule list to its flags, in the order rulesFor returns them, so a whole row compares
// at once. The false picks the English labels, which are dropped here.
std::vector<bool> met(const QString& password) {
    std::vector<bool> flags;
    for (const PasswordRule& rule : password_rules::rulesFor(password, false)) flags.push_back(rule.satisfied);
    return flags;
}

TEST(PasswordRulesTest, EachRuleCountsOnlyWhatItNames) {
    struct Case {
        QString password;
        std::vector<bool> rules;
    };
    // The flags stand for length, capital letter, digit and special character, in that order.
    // Seven letters meet nothing, an eighth meets the length, then a capital, a 1 and a ! each
    // turn on one more flag.
    const std::vector<Case> cases{
        {"", {false, false, false, false}},
        {"abcdefg", {false, false, false, false}},
        {"abcdefgh", {true, false, false, false}},
        {"Abcdefgh", {true, true, false, false}},
        {"Abcdefg1", {true, true, true, false}},
        {"Abcdef1!", {true, true, true, true}},
        {"        ", {true, false, false, false}},                  // blanks count for the length
        {QStringLiteral("كلمةمرورA1!"), {true, false, true, true}},  // Arabic letters are not a-z
        {QStringLiteral("Abcdefg١٢٣!"), {true, true, false, true}},  // Arabic-Indic digits are not 0-9
        {QStringLiteral("Abcdefg1€"), {true, true, true, false}},   // not one of the 29
    };
    for (const Case& c : cases) EXPECT_EQ(met(c.password), c.rules) << c.password.toStdString();
    EXPECT_TRUE(password_rules::allPass("Abcdef1!"));
    EXPECT_FALSE(password_rules::allPass("Abcdefg1"));
}

TEST(PasswordRulesTest, EveryOneOfTheTwentyNineSpecialCharactersMeetsRuleFour) {
    const QString& specials = password_rules::specialCharacters();
    // The literal below holds 29 different characters, so this size together with the contains
    // checks pins the set exactly: nothing missing, nothing extra.
    ASSERT_EQ(specials.size(), 29);
    for (const QChar c : QStringLiteral("!@#$%^&*(),.?\":{}|<>_-+=/[]\\;")) {
        EXPECT_TRUE(specials.contains(c)) << QString(c).toStdString();
        // Two characters are too short for the length rule, yet the last flag is set: the special
        // character rule does not wait for the others.
        EXPECT_TRUE(met(QStringLiteral("x") + c).back()) << QString(c).toStdString();
    }
    for (const QChar c : QStringLiteral("~`' '")) EXPECT_FALSE(met(QString(c)).back()) << QString(c).toStdString();
}

TEST(PasswordRulesTest, LabelsAndTheMismatchHintInBothLanguages) {
    const auto en = password_rules::rulesFor("", false);
    const auto ar = password_rules::rulesFor("", true);
    EXPECT_EQ(en[3].label, QStringLiteral("Special character (e.g., @, #, $, %, etc.)"));
    EXPECT_EQ(ar[3].label, QStringLiteral("يجب أن تحتوي على رمز (مثل @, #, $, %)"));
    EXPECT_EQ(en[0].label, QStringLiteral("At least 8 characters long"));
    EXPECT_EQ(password_rules::mismatchHint("Abcdef1!", "", false), std::nullopt);  // only once there is a confirmation
    EXPECT_EQ(password_rules::mismatchHint("Abcdef1!", "Abcdef1!", false), std::nullopt);
    EXPECT_EQ(password_rules::mismatchHint("Abcdef1!", "Abcdef1?", false), QStringLiteral("Passwords do not match."));
    EXPECT_EQ(password_rules::mismatchHint("a", "b", true), QStringLiteral("كلمتا المرور غير متطابقتين."));
    // Two empty strings are equal but do not count as a match. The trailing blank in the last
    // check shows that nothing is trimmed.
    EXPECT_FALSE(password_rules::confirmMatches("", ""));
    EXPECT_TRUE(password_rules::confirmMatches("x y", "x y"));
    EXPECT_FALSE(password_rules::confirmMatches("x y", "x y "));
}

TEST(OtpCountdownTest, TheRemainingSecondsFollowTheServersExpiry) {
    const QDateTime now(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    struct Case {
        const char* name;
        bool expired;
        std::optional<QString> expiry;
        int remaining;
    };
    // The expired flag outranks an expiry still ahead and gives 0, as does an expiry that is
    // absent or unreadable. A readable one that is now or past gives 60 instead. In the offset row
    // 11:01:05 less three hours is 08:01:05 UTC, and 3725 is 3600 + 2 * 60 + 5.
    const std::vector<Case> cases{
        {"expired code", true, QStringLiteral("2026-01-01T08:01:05Z"), 0},
        {"no expiry", false, std::nullopt, 0},
        {"not ISO 8601", false, QStringLiteral("in a minute"), 0},
        {"65 s ahead", false, QStringLiteral("2026-01-01T08:01:05Z"), 65},
        {"65.9 s ahead truncates", false, QStringLiteral("2026-01-01T08:01:05.900Z"), 65},
        {"with an offset", false, QStringLiteral("2026-01-01T11:01:05+03:00"), 65},
        {"space form", false, QStringLiteral("2026-01-01 08:01:05Z"), 65},
        {"3725 s ahead", false, QStringLiteral("2026-01-01T09:02:05Z"), 3725},
        {"already past", false, QStringLiteral("2026-01-01T07:59:00Z"), 60},
        {"exactly now", false, QStringLiteral("2026-01-01T08:00:00Z"), 60},
    };
    for (const Case& c : cases) EXPECT_EQ(otp_countdown::computeRemaining(c.expired, c.expiry, now), c.remaining) << c.name;
    // A time without a zone is local time.
    const QString local = now.toLocalTime().addSecs(30).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The text is made from now in the machine's own zone, so 30 comes out wherever the test runs.
    EXPECT_EQ(otp_countdown::computeRemaining(false, local, now), 30);
}

TEST(OtpCountdownTest, LabelsPadEachPartAndShowHoursFromAnHourOn) {
    EXPECT_EQ(otp_countdown::countdownLabel(65), QStringLiteral("01:05"));
    EXPECT_EQ(otp_countdown::countdownLabel(3599), QStringLiteral("59:59"));
    EXPECT_EQ(otp_countdown::countdownLabel(3600), QStringLiteral("01:00:00"));
    EXPECT_EQ(otp_countdown::countdownLabel(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(otp_countdown::resendLabel(false, 65, false), QStringLiteral("Resend (01:05)"));
    EXPECT_EQ(otp_countdown::resendLabel(false, 0, false), QStringLiteral("Resend"));
    // Sending outranks the countdown: the 30 seconds left do not show.
    EXPECT_EQ(otp_countdown::resendLabel(true, 30, false), QStringLiteral("sending ..."));
    EXPECT_EQ(otp_countdown::resendLabel(false, 5, true), QStringLiteral("إعادة الإرسال (00:05)"));
    EXPECT_EQ(otp_countdown::resendLabel(true, 0, true), QStringLiteral("جاري الإرسال ..."));
}

TEST(SlideFadeTest, ForwardComesInFromTheEndSideAndArabicMirrors) {
    // The sign of dx flips with each of three inputs: incoming or outgoing, forward or back, and
    // reading direction. Changing one of them from this call gives a minus, changing two gives a
    // plus again. Without a fifth argument the distance is 0.15.
    const SlideFade start = slideFadeAuthTransition(0, true, true, Qt::LeftToRight);
    EXPECT_DOUBLE_EQ(start.dx, 0.15);
    EXPECT_DOUBLE_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(slideFadeAuthTransition(0, true, true, Qt::RightToLeft).dx, -0.15);
    EXPECT_DOUBLE_EQ(slideFadeAuthTransition(0, true, false, Qt::LeftToRight).dx, -0.15);  // back: from the start side
    // The outgoing child leaves toward the start side going forward.
    EXPECT_DOUBLE_EQ(slideFadeAuthTransition(0, false, true, Qt::LeftToRight, 0.18).dx, -0.18);
    EXPECT_DOUBLE_EQ(slideFadeAuthTransition(0, false, true, Qt::RightToLeft, 0.18).dx, 0.18);
    const SlideFade end = slideFadeAuthTransition(1, true, true, Qt::LeftToRight);
    EXPECT_DOUBLE_EQ(end.dx, 0);
    EXPECT_DOUBLE_EQ(end.opacity, 1);
    const SlideFade half = slideFadeAuthTransition(0.5, true, true, Qt::LeftToRight);
    EXPECT_NEAR(half.dx, 0.15 * 0.125, 1e-9);  // easeOutCubic: 7/8 of the way at half time
    // Opacity follows the progress directly while the distance follows the curve: at 0.5 the shift
    // left is 0.15 * (1 - 0.5)^3 = 0.01875.
    EXPECT_DOUBLE_EQ(half.opacity, 0.5);
}

}  // namespace
