/*
 * Tests when the progress dialog opens and closes around a sign-out, and how its ink drop
 * indicator is drawn. The first tests call static functions with chosen states and times, and one
 * shows the dialog directly over an empty page. ProgressGateTest then puts the gate around a
 * router and drives a real AuthBloc: a held logout answer keeps the flow running long enough to
 * look at the dialog, and releasing it lets the guest status close it.
 */
#include "features/authenticate/view/widgets/auth_flow_progress_gate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>

#include "core/routing/app_router.h"
#include "features/authenticate/view/widgets/ink_drop_indicator.h"
#include "ui_kit/widgets/feedback/app_loading_dialog.h"
#include "support/auth_world.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

using namespace std::chrono_literals;
using test_support::answer;

namespace {

// Sets only the access part of the state, which carries the two inputs varied here; the rest keeps
// its defaults.
AuthFeatureState stateOf(AuthStatus status, AuthFlow flow) {
    AuthFeatureState s;
    s.accessState = AuthState{status, std::move(flow), false};
    return s;
}

// Both conditions must hold together. A guest's loading flow is a sign-in under way, and that must
// not raise the dialog.
TEST(AuthFlowProgressGateTest, OnlyASignedInUsersRunningFlowCallsForTheDialog) {
    EXPECT_TRUE(AuthFlowProgressGate::shouldShowFor(stateOf(AuthStatus::authenticated, AuthFlow::loading())));
    EXPECT_FALSE(AuthFlowProgressGate::shouldShowFor(stateOf(AuthStatus::authenticated, AuthFlow::idle())));
    EXPECT_FALSE(AuthFlowProgressGate::shouldShowFor(stateOf(AuthStatus::guest, AuthFlow::loading())));
    EXPECT_FALSE(AuthFlowProgressGate::shouldShowFor(stateOf(AuthStatus::unknown, AuthFlow::loading())));
}

TEST(InkDropIndicatorTest, TheStrokesSpreadIntoTheWholeRingAndWindAwayAgain) {
    // Four strokes share the ring, stroke i starting at 90 * i degrees. At half time each spans
    // 90, so they cover 0 to 360 without a gap. Towards the end each shrinks to nothing at 90 * (i
    // + 1), which for stroke 3 is 360, the point where stroke 0 begins.
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(InkDropIndicator::strokeAt(i, 0).sweep, 0) << i;
        EXPECT_DOUBLE_EQ(InkDropIndicator::strokeAt(i, 0.5).sweep, 90) << i;  // four quarters: the whole ring
        EXPECT_DOUBLE_EQ(InkDropIndicator::strokeAt(i, 0.5).start, 90.0 * i) << i;
        // Measured just before the end of the cycle, hence the tolerance in place of an exact
        // comparison.
        EXPECT_NEAR(InkDropIndicator::strokeAt(i, 0.999).sweep, 0, 0.01) << i;
        EXPECT_NEAR(InkDropIndicator::strokeAt(i, 0.999).start, 90.0 * (i + 1), 0.01) << i;
    }
    // The drop is larger at the ends than in the middle, and nearly equal at both ends, so the
    // repeat shows no jump.
    EXPECT_GT(InkDropIndicator::dropAt(0), InkDropIndicator::dropAt(0.5));
    EXPECT_NEAR(InkDropIndicator::dropAt(0), InkDropIndicator::dropAt(0.9999), 0.01);  // the cycle closes
}

TEST(ProgressDialogTest, TheDialogRendersInBothLanguagesAndThemesAt919And920) {
    ReduceMotionGuard still{true};
    for (const GalleryCase& c : allGalleryCases()) {
        for (const int width : {919, 920}) {
            ThemedWindow themed(c);
            themed.window().resize(width, 700);
            themed.window().show();
            // The dialog needs only a widget inside the themed scope to attach to; an empty one
            // keeps other content out of the check.
            auto* page = new QWidget;
            themed.scope().setChild(page);
            QApplication::processEvents();
            ProgressDialog::showLoading(page);
            ProgressDialog::showLoading(page);  // one dialog, whatever the calls
            QApplication::processEvents();
            EXPECT_TRUE(ProgressDialog::isShown(page));
            // Counts by object name over the whole window, so a second dialog stacked on the first
            // would be found.
            EXPECT_EQ(themed.window().findChildren<QWidget*>(QStringLiteral("inkDropIndicator")).size(), 1);
            EXPECT_TRUE(test_support::galleryProblems(themed.window(), c.picture()).isEmpty());
            themed.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/signin"),
                                                       QStringLiteral("progress_dialog_%1").arg(width)));
            ProgressDialog::hide(page);
            // Read with no event processing in between: hiding has to take effect at once, even if
            // widgets are cleaned up later.
            EXPECT_FALSE(ProgressDialog::isShown(page));
        }
    }
}

// The gate around a router in a themed window, over the real sign-in stack.
class ProgressGateTest : public ::testing::Test {
protected:
    // The gate is built with the router and placed in the scope before the first navigation. The
    // window is already visible by then, so dialog visibility can be tested.
    void SetUp() override {
        themed.window().resize(1000, 700);
        themed.window().show();
        router = new AppRouter;
        router->setAnimated(false);
        // Gives each route an empty page, so navigation works without the real pages and their
        // dependencies.
        for (AppRoute route : AppRouteNavigation::all())
            router->setPageBuilder(route, [](const RouteMatch&) -> QWidget* { return new QWidget; });
        gate = new AuthFlowProgressGate(&bloc, router);
        themed.scope().setChild(gate);
        router->go(AppRoute::logIn);
        QApplication::processEvents();
    }
    // Signs in through the bloc and waits for the access flow to settle, so a caller starts its
    // logout from a quiet, authenticated state. It can be called again after a sign-out.
    void signIn() {
        auth.world.central.on("POST", "/api/auth/login", answer(200, test_support::signInAnswer(QJsonArray{
                                                                 test_support::tenantJson("acme", "Acme")})));
        auth.run(AuthLoginRequest{LoginParams{"sara@example.com", IdentifierType::email, "pw"}}, AuthWorld::accessSettled);
        ASSERT_EQ(bloc.status(), AuthStatus::authenticated);
    }
    // The sign-out's answer, kept until the hold lets it go.
    LoopbackHttpServer::Response heldLogout(std::shared_ptr<test_support::AnswerHold> hold) {
        LoopbackHttpServer::Response r = answer(200, R"({"message":{"en":"Bye","ar":"وداعا"}})");
        r.hold = std::move(hold);
        return r;
    }

    ReduceMotionGuard still{true};
    ThemedWindow themed{GalleryCase{false, "en"}};
    // Must stay ahead of the reference below, which is bound to a bloc that this world creates.
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    // Null until SetUp has run, since the router and the gate are made there after the window is
    // visible.
    AppRouter* router = nullptr;
    AuthFlowProgressGate* gate = nullptr;
};

TEST_F(ProgressGateTest, ASignOutOpensTheDialogAndTheGuestStatusClosesItWhileASignInNeverOpensIt) {
    bool everShown = false;
    // Connected before the sign-in and sampled at each state change, so a dialog that opened only
    // briefly would still be recorded.
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { everShown = everShown || ProgressDialog::isShown(router); });
    signIn();
    EXPECT_FALSE(everShown);

    auto hold = std::make_shared<test_support::AnswerHold>();
    auth.world.central.on("POST", "/api/auth/logout", heldLogout(hold));
    bloc.add(AuthLogoutRequest{false});
    // The answer is being held, so the flow stays in its loading state and the dialog cannot close
    // before it is examined.
    ASSERT_TRUE(test_support::waitUntil([&] { return ProgressDialog::isShown(router); }));
    EXPECT_TRUE(gate->isDialogShown());
    // Stops here on null, because the next line searches inside the dialog.
    ASSERT_NE(AppLoadingDialog::current(router), nullptr);
    auto* ink = AppLoadingDialog::current(router)->findChild<QWidget*>(QStringLiteral("inkDropIndicator"));
    ASSERT_NE(ink, nullptr);
    EXPECT_TRUE(ink->isVisible());
    EXPECT_EQ(ink->size(), QSize(70, 70));
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.status() == AuthStatus::guest; }));
    QApplication::processEvents();
    // Closing follows the status change, so it is waited for and not assumed to be done when the
    // guest status appears.
    EXPECT_TRUE(test_support::waitUntil([&] { return !ProgressDialog::isShown(router); }));
    EXPECT_FALSE(gate->isDialogShown());
    EXPECT_EQ(router->currentRoute(), AppRoute::logIn);  // closing the dialog leaves the pages alone
}

TEST_F(ProgressGateTest, AChangeBeforeTheNavigatorExistsOpensNothingButALaterOneStillCan) {
    // Taking the parent away removes the router from the gate's window but leaves the object
    // alive, so it can be put back later.
    router->setParent(nullptr);  // the gate's window holds no router yet
    signIn();
    auto first = std::make_shared<test_support::AnswerHold>();
    auth.world.central.on("POST", "/api/auth/logout", heldLogout(first));
    bloc.add(AuthLogoutRequest{false});
    // The flow is loading for a signed-in user, which normally calls for the dialog. The held
    // request proves that the logout is really under way when the gate is found to show nothing.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.state().accessState.flow.isLoading() && first->holding() == 1; }));
    QApplication::processEvents();
    EXPECT_FALSE(gate->isDialogShown());
    first->release();
    // The first sign-out has to finish before the router returns, or its flow could open the
    // dialog that the second one is meant to open.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.status() == AuthStatus::guest; }));

    // Adding the router to the layout also makes it a child of the gate again.
    gate->layout()->addWidget(router);
    signIn();
    // The first hold has already been released, so the second logout needs one of its own.
    auto second = std::make_shared<test_support::AnswerHold>();
    auth.world.central.on("POST", "/api/auth/logout", heldLogout(second));
    bloc.add(AuthLogoutRequest{false});
    ASSERT_TRUE(test_support::waitUntil([&] { return gate->isDialogShown(); }));
    second->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return !ProgressDialog::isShown(router); }));
}

}  // namespace
