/*
 * Drives the sign-in pages as real widgets in a themed window, with a simulated server and a clock
 * that moves by hand. A typical test opens a window of a chosen width, places a page in it, then
 * clicks, submits or advances the clock and waits for the bloc, the router or the stored
 * preferences to change. The width matters because the sign-in screen has a compact and a wide
 * layout, with different ways to the password reset. The mode choice tests first sign in over the
 * simulated server, since their page reads the resulting session.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/app_session/data/app_session_prefs.h"
#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "core/state/bloc_observer.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/user_response.h"
#include "features/authenticate/view/pages/log_in_form.h"
#include "features/authenticate/view/pages/login_banner.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/mode_choice_page.h"
#include "features/authenticate/view/pages/password_reset_flow.h"
#include "features/authenticate/view/pages/reset_password_page.h"
#include "features/authenticate/view/pages/slide_fade_transition.h"
#include "features/authenticate/view/pages/splash_view.h"
#include "support/auth_world.h"
#include "support/kit_settings_guard.h"
#include "support/log_capture.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/buttons/biometric_button.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"

using namespace std::chrono_literals;
using test_support::answer;

namespace {

// Body of a successful login with one tenant that carries the given permissions. It serves both as
// the server's answer and, parsed, as the source of a new session snapshot.
QByteArray signInFor(const QStringList& permissions) {
    return test_support::signInAnswer(
        QJsonArray{test_support::tenantJson(QStringLiteral("acme"), QStringLiteral("Acme"), permissions)});
}

// A themed window (English, light) at a size; motion reduced, flashes on a still clock.
class SignInPartsTest : public ::testing::Test {
protected:
    // Call this before put, which uses the window made here. A second call destroys the former
    // window first. For the sign-in screen, 919 gives the compact layout and 1200 the wide one.
    ThemedWindow& window(int width, int height = 760) {
        themed.reset();  // its look guard first: the new window sets the application direction
        themed = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
        themed->window().resize(width, height);
        themed->window().show();
        QApplication::processEvents();
        return *themed;
    }
    // Makes the page the window's content and runs two rounds of events, since showing and laying
    // out a page can queue further work. After this, sizes and visibility can be read.
    template <class Page>
    Page* put(Page* page) {
        themed->scope().setChild(page);
        QApplication::processEvents();
        QApplication::processEvents();
        return page;
    }

    ReduceMotionGuard still{true};
    ManualClock clock;
    // The guard is built from the clock, so the clock has to be declared first. Members are
    // destroyed in reverse order, so the window goes while the guards and the clock still stand.
    FlashClockGuard flashes{clock};
    std::unique_ptr<ThemedWindow> themed;
};

// frameAt maps a card number and a progress from 0 to 1 to a pose, so the cycle is checked without
// running an animation. The cards are whole at 0.5, partly faded at 0.9 and gone by 0.97.
TEST_F(SignInPartsTest, TheBannersCardsEnterOneAfterAnotherStandStillAndFadeOutTogether) {
    using Cards = DashboardCards;
    for (std::size_t i = 0; i < 3; ++i) {
        const Cards::Frame whole = Cards::frameAt(i, 0.5);
        EXPECT_DOUBLE_EQ(whole.opacity, 1) << i;
        EXPECT_DOUBLE_EQ(whole.scale, 1) << i;
        EXPECT_DOUBLE_EQ(whole.dy, 0) << i;
        for (const double hidden : {0.0, 0.97, 1.0}) EXPECT_DOUBLE_EQ(Cards::frameAt(i, hidden).opacity, 0) << i << " " << hidden;
        const double fading = Cards::frameAt(i, 0.9).opacity;
        EXPECT_GT(fading, 0) << i;
        EXPECT_LT(fading, 1) << i;
        const Cards::Frame before = Cards::frameAt(i, Cards::cards()[i].entryBegin);
        EXPECT_DOUBLE_EQ(before.scale, 0.94);
        EXPECT_DOUBLE_EQ(before.dy, 28);
    }
    // At 0.15 the first card is nearly in, the second has just started, the third has not.
    EXPECT_GT(Cards::frameAt(0, 0.15).opacity, 0.9);
    EXPECT_GT(Cards::frameAt(1, 0.15).opacity, 0);
    EXPECT_LT(Cards::frameAt(1, 0.15).opacity, 0.5);
    EXPECT_DOUBLE_EQ(Cards::frameAt(2, 0.15).opacity, 0);
}

TEST_F(SignInPartsTest, TheCanvasScalesToFitAndTheWatermarkStandsOutPastTheEndEdge) {
    DashboardCards cards;
    cards.resize(465, 400);  // the height leaves room: the width decides
    cards.setValue(0.5);
    // The canvas is 930 by 700 units: 465 / 930 is 0.5, while the height would allow 400 / 700,
    // about 0.57, and the smaller factor wins. Scaled, it is 350 high, so 25 pixels remain above
    // it and the first card's top is 25 + 30 * 0.5 = 40.
    EXPECT_DOUBLE_EQ(cards.canvasScale(), 0.5);
    const QRectF first = cards.cardRect(0);
    EXPECT_DOUBLE_EQ(first.left(), 223 * 0.5);
    EXPECT_DOUBLE_EQ(first.top(), (400 - 350) / 2.0 + 30 * 0.5);
    EXPECT_DOUBLE_EQ(first.width(), 409 * 0.5);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(cards.hasImage(i)) << i;
    const int paints = cards.paints();
    QImage frame(cards.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so a spot without a card stays
    // transparent. The corner pixel can therefore be told from the opaque centre of the first
    // card.
    cards.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(cards.paints(), paints + 1);
    EXPECT_EQ(qAlpha(frame.pixel(first.center().toPoint())), 255);  // the first card's picture is drawn
    EXPECT_EQ(qAlpha(frame.pixel(2, 2)), 0);

    for (const char* language : {"en", "ar"}) {
        ThemedWindow look(GalleryCase{false, language});
        look.window().resize(600, 400);  // lower than the content: it scrolls
        look.window().show();
        auto* banner = new LoginBanner;
        look.scope().setChild(banner);
        QApplication::processEvents();
        const QRect mark = banner->watermark()->geometry();
        EXPECT_EQ(mark.size(), QSize(102, 102));
        EXPECT_EQ(mark.top(), 143);
        // The mark hangs 30 pixels over the end edge, which is the left one in Arabic.
        // QRect::right() is left + width - 1, hence the + 1.
        if (QString::fromLatin1(language) == QStringLiteral("ar"))
            EXPECT_EQ(mark.left(), -30);
        else
            EXPECT_EQ(mark.right() + 1, banner->width() + 30);
        EXPECT_GE(banner->content()->height(), LoginBanner::kMinContentHeight);
        EXPECT_LT(banner->height(), LoginBanner::kMinContentHeight);
        EXPECT_FALSE(banner->cards()->isRunning());  // motion reduced: the cards stand in place
        // Progress 0.5 is where the first test finds the cards whole, so a still banner shows them
        // in full.
        EXPECT_DOUBLE_EQ(banner->cards()->value(), 0.5);
    }
}

TEST_F(SignInPartsTest, TheSplashStartsTheAuthenticationAfterTwoSecondsOnlyWhileItStands) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    int realtime = 0;
    bool loggedIn = false;
    window(920, 600);
    put(new SplashView(&bloc, clock, [&loggedIn] { return loggedIn; }, [&realtime] { ++realtime; }));
    // One millisecond short of the two seconds. The posted events are then drained, so that a
    // start made too early would show up in the status.
    clock.advance(1999ms);
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(bloc.status(), AuthStatus::unknown);
    clock.advance(1ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.status() == AuthStatus::guest; }));
    EXPECT_EQ(realtime, 0);

    loggedIn = true;
    auto* second = put(new SplashView(&bloc, clock, [&loggedIn] { return loggedIn; }, [&realtime] { ++realtime; }));
    clock.advance(2s);
    EXPECT_EQ(realtime, 1);  // a stored sign-in also starts the realtime connection
    EXPECT_DOUBLE_EQ(second->wordmarkShift(), 0);
    EXPECT_DOUBLE_EQ(second->logoAngle(), 720);

    // This page goes before its time is up. Its sign-in callback answers true, so a start that
    // outlived the page would raise the count to 2.
    auto* gone = new SplashView(&bloc, clock, [] { return true; }, [&realtime] { ++realtime; });
    delete gone;
    clock.advance(3s);
    EXPECT_EQ(realtime, 1);
}

TEST_F(SignInPartsTest, TheLinuxBuildShowsNoBiometricButton) {
    AuthWorld auth(false);
    AuthBloc& bloc = auth.makeBloc();
    // Credentials are cached first, so a hidden button cannot be put down to their absence.
    test_support::await(auth.cache->store(CachedCredentials{"sara@example.com", IdentifierType::email, "pw"}));
    window(919);
    LoginScreen* screen = put(new LoginScreen(&bloc, {clock, std::make_shared<BiometricService>(), {}, nullptr, {}}));
    // Waits for the cache to be read. The checks below expect something not to happen and could
    // pass too early without it.
    ASSERT_TRUE(test_support::waitUntil([&] { return screen->formController()->hasCachedCredentials(); }));
    QApplication::processEvents();
    EXPECT_FALSE(screen->formController()->bioAvailable());
    EXPECT_FALSE(screen->form()->biometricButton()->isVisible());
    EXPECT_FALSE(screen->form()->hasAutoPrompted());
}

TEST_F(SignInPartsTest, ThePasswordFieldIsAsTallAsTheEmailField) {
    AuthWorld auth(false);
    AuthBloc& bloc = auth.makeBloc();
    window(919);
    LoginScreen* screen = put(new LoginScreen(&bloc, {clock, std::make_shared<BiometricService>(), {}, nullptr, {}}));
    const auto* password = screen->form()->findChild<AppInput*>(QStringLiteral("passwordInput"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->height(), screen->form()->identifierField()->emailInput()->height());
}

TEST_F(SignInPartsTest, WithBiometricsAndCachedCredentialsThePromptOpensOncePerForm) {
    AuthWorld auth(true);
    AuthBloc& bloc = auth.makeBloc();
    auth.biometrics.auth->passes = false;  // cancelled: nothing is sent
    test_support::await(auth.cache->store(CachedCredentials{"sara@example.com", IdentifierType::email, "pw"}));
    window(919);
    LoginScreen* screen = put(new LoginScreen(&bloc, {clock, auth.biometrics.service, {}, nullptr, {}}));
    ASSERT_TRUE(test_support::waitUntil([&] { return auth.biometrics.auth->prompts == 1; }));
    EXPECT_TRUE(screen->form()->biometricButton()->isVisible());
    screen->formController()->setBio(true, QList<BiometricKind>{BiometricKind::face});  // another notification
    // Settling gives an unwanted second prompt, or a login request, time to turn up before the
    // counts are read.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(auth.biometrics.auth->prompts, 1);
    EXPECT_EQ(auth.world.central.requestCount(), 0);

    // A layout switch makes a new form, which may prompt once more (its service check notifies:
    // the fake's kinds differ from the ones set above).
    themed->window().resize(1200, 760);
    ASSERT_TRUE(test_support::waitUntil([&] { return auth.biometrics.auth->prompts == 2; }));
    ASSERT_FALSE(screen->isCompact());
    // The new form has its own flag, now set as well, so the next notification must not bring a
    // third prompt.
    EXPECT_TRUE(screen->form()->hasAutoPrompted());
    screen->formController()->setBio(true, QList<BiometricKind>{BiometricKind::face});
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(auth.biometrics.auth->prompts, 2);

    // A passed prompt signs in with the cached credentials.
    auth.biometrics.auth->passes = true;
    auth.world.central.on("POST", "/api/auth/login", answer(401, R"({"message":{"en":"No","ar":"لا"}})"));
    // A tap is not held back by the flag for the automatic prompt. The 401 is enough as an answer,
    // because the checks look at the request that goes out.
    screen->form()->onBiometricTap();
    ASSERT_TRUE(auth.world.central.waitForRequests(1));
    EXPECT_EQ(auth.world.central.lastRequest().path, QStringLiteral("/api/auth/login"));
}

TEST_F(SignInPartsTest, ForgotPasswordOpensTheResetRouteInACompactWindowAndBackReturns) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    window(919, 820);
    auto* router = put(new AppRouter);
    router->setAnimated(false);
    router->setPageBuilder(AppRoute::logIn, [&](const RouteMatch&) -> QWidget* { return new LoginScreen(&bloc, {clock, nullptr, {}, nullptr, {}}); });
    router->setPageBuilder(AppRoute::resetPassword, [&](const RouteMatch&) -> QWidget* { return new ResetPasswordPage(&bloc, clock); });
    router->go(AppRoute::logIn);
    QApplication::processEvents();
    auto* screen = dynamic_cast<LoginScreen*>(router->currentPage());
    ASSERT_NE(screen, nullptr);
    // The typed password marks this form, so the last check can tell that it came back with its
    // contents.
    screen->formController()->passwordCtrl.setText(QStringLiteral("typed"));
    QTest::mouseClick(screen->form()->findChild<AppTextLink*>(QStringLiteral("forgotPassword")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentRoute() == AppRoute::resetPassword; }));
    auto* page = dynamic_cast<ResetPasswordPage*>(router->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return page->flow() != nullptr; }));
    page->flow()->findChild<AppActionButton*>(QStringLiteral("resetBack"))->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentRoute() == AppRoute::logIn; }));
    // The same object, not a rebuilt page: the reset route was opened on top of the sign-in page,
    // which stayed alive below it.
    EXPECT_EQ(router->currentPage(), screen);
    EXPECT_EQ(screen->formController()->passwordCtrl.text(), QStringLiteral("typed"));
}

TEST_F(SignInPartsTest, AWideCardSlidesToTheResetFlowAndBackWhichStartsAfreshAfterANarrowing) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    window(1200, 820);
    LoginScreen* screen = put(new LoginScreen(&bloc, {clock, nullptr, {}, nullptr, {}}));
    // No router is placed here: in the wide layout the link swaps the content of the card within
    // the screen.
    QTest::mouseClick(screen->form()->findChild<AppTextLink*>(QStringLiteral("forgotPassword")), Qt::LeftButton);
    EXPECT_EQ(screen->step(), AuthStep::resetPassword);
    ASSERT_NE(screen->resetFlow(), nullptr);
    EXPECT_EQ(screen->cardSwitcher()->current(), screen->resetFlow());
    // A marker: if the old flow were reused after the resizing, this number would still be there.
    screen->resetFlow()->phoneCtrl().setNationalNumber(QStringLiteral("501234567"));

    // Narrowed, the screen shows the form; widened again, a new flow at its first step.
    themed->window().resize(919, 820);
    QApplication::processEvents();
    EXPECT_NE(screen->form(), nullptr);
    EXPECT_EQ(screen->resetFlow(), nullptr);
    themed->window().resize(1200, 820);
    QApplication::processEvents();
    // The screen remembers across layouts that it was at the reset step, but not the flow itself,
    // whose step and number start over.
    ASSERT_NE(screen->resetFlow(), nullptr);
    EXPECT_EQ(screen->resetFlow()->step(), PasswordResetFlow::Step::requestOtp);
    EXPECT_TRUE(screen->resetFlow()->phoneCtrl().nationalNumber().isEmpty());

    screen->resetFlow()->findChild<AppActionButton*>(QStringLiteral("resetBack"))->click();
    QApplication::processEvents();
    EXPECT_EQ(screen->step(), AuthStep::signIn);
    ASSERT_NE(screen->form(), nullptr);
    QWidget* shown = screen->cardSwitcher()->current();
    // The form sits inside a wrapper in the switcher, so the check is for an ancestor. The reset
    // flow above was the current widget itself.
    EXPECT_TRUE(shown->isAncestorOf(screen->form()));
}

TEST_F(SignInPartsTest, ASuccessfulSignInReadsTheRealtimeProviderEachTime) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(200, signInFor({})));
    int realtime = 0;
    window(919);
    LoginScreen* screen = put(new LoginScreen(&bloc, {clock, nullptr, [&realtime] { ++realtime; }, nullptr, {}}));
    screen->formController()->emailCtrl.setText(QStringLiteral("sara@example.com"));
    screen->formController()->passwordCtrl.setText(QStringLiteral("pw"));
    screen->form()->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.status() == AuthStatus::authenticated; }));
    QApplication::processEvents();
    EXPECT_EQ(realtime, 1);
    // Back to guest first, so the next submit is a fresh sign-in. It reuses the email and password
    // still held by the controllers and the same prepared answer, and the count has to go up
    // again.
    auth.run(AuthLogoutRequest{true}, [](const auto& s) { return s.accessState.status == AuthStatus::guest; });
    screen->form()->submit();
    ASSERT_TRUE(test_support::waitUntil([&] { return realtime == 2; }));
}

// The mode choice over a real session signed in to a tenant with or without the location right.
class ModeChoiceTest : public SignInPartsTest {
protected:
    // Leaves a session with an active tenant, which the page under test reads. The bloc may settle
    // before the session has its snapshot, so the tenant is awaited separately, with the null
    // check ahead of the access.
    void signIn(const QStringList& permissions) {
        bloc = &auth.makeBloc();
        auth.world.central.on("POST", "/api/auth/login", answer(200, signInFor(permissions)));
        auth.run(AuthLoginRequest{LoginParams{"sara@example.com", IdentifierType::email, "pw"}}, AuthWorld::accessSettled);
        ASSERT_TRUE(test_support::waitUntil([&] {
            return auth.world.session->currentSnapshot() && auth.world.session->currentSnapshot()->activeTenant;
        }));
        auth.world.settle();
    }
    // Reads a preference as text so that one comparison fits both kinds: text as it is, a flag as
    // "true" or "false". A missing key or a value of another type gives nullopt.
    std::optional<QString> stored(const QString& key) {
        return auth.world.store.store->value(key).and_then([](const PreferenceValue& v) -> std::optional<QString> {
            if (const auto* text = std::get_if<QString>(&v)) return *text;
            if (const auto* flag = std::get_if<bool>(&v)) return *flag ? QStringLiteral("true") : QStringLiteral("false");
            return std::nullopt;
        });
    }
    AuthWorld auth;
    AuthBloc* bloc = nullptr;
};

TEST_F(ModeChoiceTest, ContinueWithPersonalUseClaimsTheDeviceForTheUser) {
    signIn({QStringLiteral("change device location")});
    window(1200, 760);
    ModeChoicePage* page = put(new ModeChoicePage(auth.world.session.get()));
    EXPECT_FALSE(page->showsLoader());
    // Gives an automatic choice time to happen, which it must not for a user who has the right.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_FALSE(page->autoChosen());
    page->findChild<QWidget*>(QStringLiteral("locationChoice"));
    page->select(ModeChoicePage::location);
    page->select(ModeChoicePage::personal);  // a tap only selects
    // Two selections have stored nothing so far. Continue acts on the later one.
    EXPECT_FALSE(stored(AppSessionPrefs::deviceModeKey).has_value());
    page->findChild<AppActionButton*>(QStringLiteral("continueButton"))->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return stored(AppSessionPrefs::deviceModeKey) == QStringLiteral("personal"); }));
    // The finished setup is stored under a key of its own, so it is awaited apart from the mode.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return stored(AppSessionPrefs::hasCompletedInitialSetupKey) == QStringLiteral("true"); }));
}

TEST_F(ModeChoiceTest, ContinueWithALocationReplacesThePageWithTheSetupWizard) {
    signIn({QStringLiteral("change device location")});
    window(919, 760);
    auto* router = put(new AppRouter);
    router->setAnimated(false);
    // Each route first gets an empty page, then the one under test gets its real builder, which
    // replaces the placeholder. So the router can open the setup route without the real wizard.
    for (AppRoute route : AppRouteNavigation::all()) router->setPageBuilder(route, [](const RouteMatch&) -> QWidget* { return new QWidget; });
    router->setPageBuilder(AppRoute::modeChoice, [&](const RouteMatch&) -> QWidget* { return new ModeChoicePage(auth.world.session.get()); });
    router->go(AppRoute::modeChoice);
    auto* page = dynamic_cast<ModeChoicePage*>(router->currentPage());
    ASSERT_NE(page, nullptr);
    page->select(ModeChoicePage::location);
    page->onContinue();
    EXPECT_EQ(router->currentRoute(), AppRoute::deviceSetup);
    // Nothing to go back to: the setup route took the place of this page. The device mode stays
    // unset, so picking a location does not by itself claim the device.
    EXPECT_FALSE(router->canPop());
    EXPECT_FALSE(stored(AppSessionPrefs::deviceModeKey).has_value());
}

TEST_F(ModeChoiceTest, AUserWithoutTheLocationRightSeesOnlyTheLoaderAndOneAutomaticChoice) {
    signIn({});
    LogCapture log;
    // The observer must be in place before the page exists, since the automatic choice needs no
    // tap and could otherwise go unlogged.
    BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root()));
    window(1200, 760);
    ModeChoicePage* page = put(new ModeChoicePage(auth.world.session.get()));
    EXPECT_TRUE(page->showsLoader());
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("personalChoice")), nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return stored(AppSessionPrefs::deviceModeKey) == QStringLiteral("personal"); }));
    // A second choice would leave the same stored values, so the choices are counted in the log,
    // after settling to let a late one arrive.
    auth.world.settle();
    // The observer is global and would otherwise carry on into later tests.
    BlocObserver::setGlobal(nullptr);
    int choices = 0;
    for (const LogMessage& m : log.records)
        if (m.message.contains(QStringLiteral("choosePersonalMode("))) {
            ++choices;
            EXPECT_TRUE(m.message.contains(QStringLiteral("markInitialSetupComplete: true"))) << m.message.toStdString();
        }
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(page->autoChosen());
    EXPECT_EQ(stored(AppSessionPrefs::hasCompletedInitialSetupKey), QStringLiteral("true"));
}

TEST_F(ModeChoiceTest, ASnapshotThatLosesTheRightTurnsThePageIntoTheLoaderAndChoosesOnce) {
    signIn({QStringLiteral("change device location")});
    window(1200, 760);
    ModeChoicePage* page = put(new ModeChoicePage(auth.world.session.get()));
    ASSERT_FALSE(page->showsLoader());
    // The same kind of answer without the right, parsed and given to the session directly: the
    // change comes while the page is open, with no new login request.
    const UserEntity without = toEntity(UserResponseMapper::fromJson(QJsonDocument::fromJson(signInFor({})).object()));
    auth.world.session->add(AppSessionSignedIn{without.user, without.tenants});
    ASSERT_TRUE(test_support::waitUntil([&] { return page->showsLoader(); }));
    // Losing the right sets off the same automatic choice that a user without it gets on opening
    // the page.
    EXPECT_TRUE(page->autoChosen());
    ASSERT_TRUE(test_support::waitUntil([&] { return stored(AppSessionPrefs::deviceModeKey) == QStringLiteral("personal"); }));
}

}  // namespace
