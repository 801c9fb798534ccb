#include <gtest/gtest.h>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/admin_token_source.h"
#include "core/networking/http_client_manager.h"
#include "core/services/realtime/realtime_session.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/view/auth_bloc.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/temp_profile.h"

namespace {

TEST(SessionRegistrationsTest, TheSignInHolderIsMadePerLookupAndTheAdminOneIsSharedOverTheRegistrysSession) {
    TempProfile profile;
    ServiceLocator locator;
    test_support::await(injection_container::init(locator));
    EXPECT_FALSE(locator.isBuilt<AuthBloc>());
    EXPECT_FALSE(locator.isBuilt<AdminSessionBloc>());
    const auto auth = locator.get<AuthBloc>();
    EXPECT_NE(locator.get<AuthBloc>(), auth);  // a factory: the root keeps the run's one
    EXPECT_EQ(locator.get<AdminSessionBloc>(), locator.get<AdminSessionBloc>());
    // The binding requests read their admin token from that same holder.
    EXPECT_EQ(locator.get<AdminTokenSource>().get(),
              static_cast<const AdminTokenSource*>(locator.get<AdminSessionBloc>().get()));
    EXPECT_EQ(locator.get<RealtimeSession>()->snapshot(), locator.get<AppSessionBloc>()->currentSnapshot());

    // A start without the signed-in flag is a guest; the bootstrap loaded the client's device mode.
    auth->add(AuthStarted{});
    ASSERT_TRUE(test_support::waitUntil([&] { return auth->status() == AuthStatus::guest; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return locator.get<AppSessionBloc>()->hasBootstrapped(); }));
    EXPECT_EQ(locator.get<HttpClientManager>()->deviceMode(), DeviceMode::unClaimed);
}

}  // namespace
