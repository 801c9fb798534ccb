#include <gtest/gtest.h>

#include <QTest>

#include "app_setup/app/app.h"
#include "app_setup/app/material_context.h"
#include "app_setup/app/root_services.h"
#include "features/authenticate/view/auth_bloc.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/root_navigator.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/temp_profile.h"

using namespace std::chrono_literals;

namespace {

// The program's own registry on a new profile. The registry is emptied again while the
// application object still runs, so its services (the database thread among them) stop here
// and not after main() has returned, and later tests of the program see an empty registry.
class FirstStartTest : public ::testing::Test {
protected:
    void TearDown() override { sl.reset(); }
    TempProfile profile;
};

// The root opens the start screen, the start screen starts the authentication, and a guest is
// led to sign-in.
TEST_F(FirstStartTest, ANewProfileShowsTheSplashThenTheSignInRoute) {
    test_support::await(injection_container::init(sl));
    CompositionResult composition;
    composition.dependencies.appSessionBloc = sl.get<AppSessionBloc>();
    composition.dependencies.rootServices = [] { return RootServices::fromRegistry(sl); };
    App app(std::move(composition));
    app.resize(1400, 950);
    app.show();
    AppRouter* router = sl.get<RootNavigator>()->router();
    ASSERT_NE(router, nullptr);
    EXPECT_TRUE(test_support::waitUntil([&] { return router->location() == QStringLiteral("/login"); }, 5s))
        << router->location().toStdString();
    QCoreApplication::processEvents();
    app.grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/first_start_sign_in.png"));
}

}  // namespace
