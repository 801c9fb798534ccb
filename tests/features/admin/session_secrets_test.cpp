// Every text form of the sign-in and admin types that the log may show leaves out passwords,
// codes and tokens.
#include <gtest/gtest.h>

#include <functional>

#include "core/helpers/describe.h"
#include "features/admin/view/admin_session_event.h"
#include "features/admin/view/admin_session_state.h"
#include "features/authenticate/domain/cached_credentials.h"
#include "features/authenticate/domain/otp_entity.h"
#include "features/authenticate/api/user_entity.h"
#include "features/authenticate/view/auth_event.h"
#include "features/authenticate/view/auth_state.h"

namespace {

// Three different values that occur in no other input below, so a match in a text can only be a
// secret that came through.
const QString kPassword = QStringLiteral("pw-SECRET-1");
const QString kCode = QStringLiteral("code-SECRET-2");
const QString kToken = QStringLiteral("tok-SECRET-3");

TEST(SessionSecretsTest, NoTextFormHoldsASecret) {
    const LoginParams login{QStringLiteral("sara@example.com"), IdentifierType::email, kPassword};
    IdentityResetState reset;
    reset.verifiedOtp = kCode;
    reset.param = SendOtpRequestParams{QStringLiteral("+9665"), QStringLiteral("login"), QStringLiteral("en")};
    UserEntity user;
    user.token = kToken;
    // Events and states are wrapped in their variant types first, so the texts come from the
    // describe overloads for the whole variant. The code sits in the reset part of the feature
    // state, which must mask it when nested too.
    const std::vector<std::pair<const char*, QString>> texts = {
        {"loginRequest", describe(AuthEvent(AuthLoginRequest{login}))},
        {"verifyOtp", describe(AuthEvent(AuthVerifyOtp{kCode}))},
        {"setPassword", describe(AuthEvent(AuthSetPassword{kPassword}))},
        {"reset state", AuthFeatureState{{}, reset}.describe()},
        {"admin loginRequested", describe(AdminSessionEvent(AdminSessionLoginRequested{login}))},
        {"admin active", describe(AdminSessionState(AdminSessionActive{kToken}))},
        {"cached credentials", CachedCredentials{login.identifier, login.type, kPassword}.describe()},
        {"user entity", user.describe()},
    };
    for (const auto& [name, text] : texts) {
        // An empty text would pass the search below without proving anything.
        EXPECT_FALSE(text.isEmpty()) << name;
        // Every text is searched for all three secrets, including those it was not given.
        for (const QString& secret : {kPassword, kCode, kToken})
            EXPECT_FALSE(text.contains(secret)) << name << ": " << text.toStdString();
    }
    // Masking keeps the field's name and replaces only its value, so the log still shows which
    // event it was.
    EXPECT_EQ(describe(AuthEvent(AuthSetPassword{kPassword})), QStringLiteral("AuthEvent.setPassword(password: ***)"));
    EXPECT_EQ(describe(AuthEvent(AuthResendOto{})), QStringLiteral("AuthEvent.resendOto()"));
}

}  // namespace
