#include <gtest/gtest.h>

#include <QTest>

#include "app_setup/app/app.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/app_router.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/temp_profile.h"

namespace {

// The program's own registry on a new profile: the root opens the start screen, the start
// screen starts the authentication, and a guest is led to sign-in.
TEST(FirstStartTest, ANewProfileShowsTheSplashThenTheSignInRoute) {
    TempProfile profile;
    test_support::await(injection_container::init(sl));
    CompositionResult composition;
    composition.dependencies.appSessionBloc = sl.get<AppSessionBloc>();
    App app(std::move(composition));
    app.resize(1400, 950);
    app.show();
    AppRouter* router = NavigationService::navigator();
    ASSERT_NE(router, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/login"); }, 5000))
        << router->location().toStdString();
    QCoreApplication::processEvents();
    app.grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/first_start_sign_in.png"));
}

}  // namespace
