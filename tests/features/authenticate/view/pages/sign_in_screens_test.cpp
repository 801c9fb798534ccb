/*
 * Drives the sign-in pages as live widgets in themed windows, over an account world whose HTTP
 * answers the tests script themselves. The controller tests need no window; the page tests put one
 * page into a PageAt, let the event loop run, then read the widgets or hand the window to the
 * gallery check. Typed text goes into the LoginFormController, submit() carries it to the
 * AuthBloc, and the test waits for the request or state that follows. DeviceAwaitingActivation
 * first brings the session into the state where a bound device needs activation, so it has to be
 * built before a screen that shows the notice.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include "core/app_session/data/app_session_prefs.h"
#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "features/authenticate/view/pages/auth_header.h"
#include "features/authenticate/view/pages/log_in_form.h"
#include "features/authenticate/view/pages/login_banner.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/mode_choice_page.h"
#include "features/authenticate/view/pages/password_reset_flow.h"
#include "features/authenticate/view/pages/reset_password_page.h"
#include "features/authenticate/view/pages/slide_fade_transition.h"
#include "features/authenticate/view/pages/splash_view.h"
#include "features/authenticate/view/widgets/auth_flow_progress_gate.h"
#include "features/location/application/check_device_name_use_case.h"
#include "features/location/application/get_devices_usecase.h"
#include "features/location/application/get_location_list_use_case.h"
#include "features/location/application/rename_device_use_case.h"
#include "features/location/application/set_location_use_case.h"
#include "features/location/data/location_remote_data_source.h"
#include "features/location/data/location_repository_impl.h"
#include "features/location/view/location_binding_bloc.h"
#include "support/auth_world.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/log_capture.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/buttons/biometric_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"

using namespace std::chrono_literals;
using test_support::answer;

namespace {

// The macro must expand to a string literal, since the folder name is joined to it by literal
// concatenation at compile time.
const QString kArtifacts = QStringLiteral(VANTO_TEST_ARTIFACTS "/signin");

// Builds a sign-in answer with exactly one tenant, so the permission list is the only thing that
// differs between callers.
QByteArray signInFor(const QStringList& permissions) {
    return test_support::signInAnswer(QJsonArray{test_support::tenantJson(QStringLiteral("acme"), QStringLiteral("Acme"), permissions)});
}

// The controller's submit rule: the password untrimmed, the identifier of the current mode.
TEST(LoginFormControllerTest, SubmitNeedsAPasswordAndAnIdentifierOfTheMode) {
    // Both identifier texts are filled in side by side because the controller holds both at once;
    // only the type decides which of them counts.
    struct Case {
        const char* name;
        IdentifierType type;
        QString email, number, password;
        bool canSubmit;
    };
    // The country-code row has "5" in the e-mail text and no number, and still expects false: in
    // phone mode the e-mail text must not stand in for a missing number. The first two rows show
    // the asymmetry, where three blanks are a password but not an e-mail.
    const std::vector<Case> cases{
        {"blank password counts", IdentifierType::email, "a@b.co", "", "   ", true},
        {"blank e-mail does not", IdentifierType::email, "   ", "", "secret", false},
        {"no password", IdentifierType::email, "a@b.co", "", "", false},
        {"phone with country code only", IdentifierType::phone, "5", "", "secret", false},
        {"phone with a number", IdentifierType::phone, "5", "501234567", "secret", true},
    };
    for (const Case& c : cases) {
        // A new controller for each row keeps the texts and mode of one case from reaching the
        // next.
        LoginFormController controller;
        controller.identifierType = c.type;
        controller.emailCtrl.setText(c.email);
        controller.phoneCtrl.setNationalNumber(c.number);
        controller.passwordCtrl.setText(c.password);
        EXPECT_EQ(controller.canSubmit(), c.canSubmit) << c.name;
    }
    LoginFormController controller;
    controller.emailCtrl.setText(QStringLiteral("  a@b.co  "));
    EXPECT_EQ(controller.identifier(), QStringLiteral("a@b.co"));
    controller.identifierType = IdentifierType::phone;
    // The e-mail text is still set here, so the result also shows that the mode picks the source.
    // The blanks inside the number are dropped and the country code goes in front: "50 123 4567"
    // becomes "+966501234567", with the code being the controller's own default because the test
    // sets none.
    controller.phoneCtrl.setNationalNumber(QStringLiteral("50 123 4567"));
    EXPECT_EQ(controller.identifier(), QStringLiteral("+966501234567"));
}

// Counts the changed signal. Listeners rely on it meaning a real difference, so repeating a value
// must stay silent.
TEST(LoginFormControllerTest, BiometricValuesNotifyOnlyOnAChange) {
    LoginFormController controller;
    int notes = 0;
    QObject::connect(&controller, &LoginFormController::changed, [&notes] { ++notes; });
    // These are the values a new controller already has, so neither call may notify.
    controller.setBio(false);
    controller.setHasCachedCredentials(false);
    EXPECT_EQ(notes, 0);
    // The flag and the list both change here, yet that makes one notification, not two. The equal
    // call after it adds none.
    controller.setBio(true, QList<BiometricKind>{BiometricKind::face});
    controller.setBio(true, QList<BiometricKind>{BiometricKind::face});
    // Leaving the list out means "keep the kinds as they are", which is why the count stays at 1
    // and face is still listed.
    controller.setBio(true);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(controller.bioTypes(), QList<BiometricKind>{BiometricKind::face});
    // An explicit empty list is different from an omitted one: it clears the kinds, and that
    // counts as the second change.
    controller.setBio(true, QList<BiometricKind>{});
    EXPECT_EQ(notes, 2);
    controller.setHasCachedCredentials(true);
    controller.setHasCachedCredentials(true);
    EXPECT_EQ(notes, 3);
}

// A themed window holding one page at a width.
struct PageAt {
    // The window gets its size and is shown before any page exists, so a page put in later is laid
    // out at the tested width from the start.
    PageAt(const GalleryCase& c, int width, int height = 760) : themed(c) {
        themed.window().resize(width, height);
        themed.window().show();
        QApplication::processEvents();
    }
    // Returns the page under its own type, so a test can create it in the call and go on using its
    // specific methods.
    template <class Page>
    Page* put(Page* page) {
        themed.scope().setChild(page);
        QApplication::processEvents();
        // Handlers that ran in the first pass can leave new events behind, such as layout work;
        // this pass gives them their turn before a test looks at the page.
        QApplication::processEvents();
        return page;
    }
    // The data list is taken by value, so the names appended below do not reach the caller's list.
    // It carries texts that are meant to appear as they are, whatever the language of the case.
    void check(const GalleryCase& c, const QString& stem, QStringList data = {}) {
        QApplication::processEvents();
        // The product logo's own white tile is part of the picture.
        for (QWidget* tile : themed.window().findChildren<QWidget*>(QStringLiteral("bannerLogoTile")))
            tile->setProperty("galleryImage", true);
        // The product's name, the tenant's name as it sends it, and the data of the case.
        const QStringList problems =
            test_support::galleryProblems(themed.window(), c.picture(data << QStringLiteral("VANTO Dudedev") << QStringLiteral("VANTO")));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << ":\n"
                                        << problems.join('\n').toStdString();
        // The expectation above does not end the function, so the picture is saved for a failing
        // case too, which is when it is most useful.
        themed.window().grab().save(c.artifactPath(kArtifacts, stem));
    }
    ThemedWindow themed;
};

// Pins the surroundings that would otherwise make pictures and timing differ between machines:
// motion, the platform's light or dark preference, and the clock given to pages and flashes.
class SignInScreensTest : public ::testing::Test {
protected:
    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
    // Has to be declared before the flash guard, which takes a reference to it: members are
    // destroyed in reverse order, so the clock outlives the guard.
    ManualClock clock;
    FlashClockGuard flashes{clock};
};

// A store device bound as "Front Desk" whose location token is gone, with the binding state
// holder that activates it again.
struct DeviceAwaitingActivation {
    // Reaches the state through the session's own events and not by setting fields: sign in, wait
    // for a snapshot, bind the device, wait until the snapshot asks for activation. The login
    // answer registered here stays in place and also serves the sign-ins that a test makes later.
    DeviceAwaitingActivation(AuthWorld& auth, Clock& clock) : auth(auth) {
        auth.world.central.on("POST", "/api/auth/login",
                              answer(200, signInFor({QStringLiteral("change device location")})));
        auth.run(AuthLoginRequest{LoginParams{"sara@example.com", IdentifierType::email, "pw"}}, AuthWorld::accessSettled);
        // The bind event below reads the user and the active tenant out of this snapshot, so it
        // must exist first.
        EXPECT_TRUE(test_support::waitUntil([&] { return auth.world.session->currentSnapshot() != nullptr; }));
        LocationEntity location;
        location.id = 4;
        location.nameEn = QStringLiteral("Branch 4");
        location.nameAr = QStringLiteral("الفرع");
        auth.world.session->add(AppSessionBindDevice{auth.world.session->currentSnapshot()->user,
                                                     *auth.world.session->currentSnapshot()->activeTenant, location, true,
                                                     QStringLiteral("dev-42"), QStringLiteral("Front Desk"), false});
        EXPECT_TRUE(test_support::waitUntil([&] {
            // One local copy serves both the null test and the read, so the two look at the same
            // snapshot even if the session replaces its own in between.
            const auto snapshot = auth.world.session->currentSnapshot();
            return snapshot && snapshot->needsActivation();
        }));
        // Lets the work started by the bind run out, so that it does not mix with what the test
        // does next.
        EXPECT_TRUE(auth.world.settle());
        // One repository is shared by the five use cases below and uses the world's client and
        // tokens, so an activation travels to the scripted server like any other request.
        auto repository = std::make_shared<LocationRepositoryImpl>(
            std::make_shared<LocationRemoteDataSource>(auth.world.client, auth.world.tokens));
        binding = std::make_shared<LocationBindingBloc>(
            LocationBindingBloc::UseCases{std::make_shared<GetLocationListUseCase>(repository),
                                          std::make_shared<GetDevicesUsecase>(repository),
                                          std::make_shared<SetLocationUseCase>(repository),
                                          std::make_shared<RenameDeviceUseCase>(repository),
                                          std::make_shared<CheckDeviceNameUseCase>(repository)},
            LocationBindingBloc::Session{auth.world.session, nullptr, auth.world.tokens}, clock);
    }
    // Closes the binding explicitly, because screens hold copies of the shared pointer and
    // dropping this one need not end it. The test creates its windows after this object, so they
    // are gone by the time this runs.
    ~DeviceAwaitingActivation() { binding->close(); }

    // The screen gets a function that returns the binding. The function owns a copy of the shared
    // pointer, and each screen made here receives the same instance.
    LoginScreen* screen(PageAt& at, Clock& clock) {
        std::shared_ptr<LocationBindingBloc> bloc = binding;
        return at.put(new LoginScreen(auth.bloc.get(), {clock, nullptr, {}, auth.world.session, [bloc] { return bloc; }}));
    }
    // Returns the notice's texts joined by blanks, or an empty string if the widget is missing or
    // hidden, so callers can treat "empty" as "no notice". Visibility in Qt includes the
    // ancestors, so the window must be shown for a notice to count.
    static QString notice(const LoginScreen* screen) {
        QWidget* notice = screen->findChild<QWidget*>(QStringLiteral("deviceActivationNotice"));
        if (!notice || !notice->isVisible()) return {};
        QStringList texts;
        // Searches all descendants, not only direct children, and keeps those that really are
        // KitText, so icons and containers add nothing to the result.
        for (QWidget* child : notice->findChildren<QWidget*>())
            if (const auto* text = dynamic_cast<const KitText*>(child)) texts << text->text();
        return texts.join(u' ');
    }

    // Only a reference: the world must outlive this object, which the test ensures by declaring it
    // first.
    AuthWorld& auth;
    std::shared_ptr<LocationBindingBloc> binding;
};

// Goes through each gallery case and renders the pages one by one. Each page has its own block, so
// its window is destroyed before the next one opens and a check sees a single page.
TEST_F(SignInScreensTest, EveryScreenRendersCleanInBothLanguagesAndThemesAt919And920) {
    AuthWorld auth;
    auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(200, signInFor({QStringLiteral("change device location")})));
    // The signed-in session is needed only by the mode choice page further down; the other pages
    // are given no bloc and just render.
    auth.run(AuthLoginRequest{LoginParams{"sara@example.com", IdentifierType::email, "pw"}}, AuthWorld::accessSettled);
    ASSERT_TRUE(test_support::waitUntil([&] { return auth.world.session->currentSnapshot() != nullptr; }));
    for (const GalleryCase& c : allGalleryCases()) {
        {  // the banner's tagline keeps both its lines on a large screen
            PageAt at(c, 1400, 950);
            at.put(new LoginScreen(nullptr, {clock, nullptr, {}, nullptr, {}}));
            at.check(c, QStringLiteral("login_screen_1400"));
        }
        // The two sides of the layout boundary: 919 is the last compact width and 920 the first
        // wide one, so an off-by-one in the comparison fails one of them.
        for (const int width : {919, 920}) {
            const QString w = QString::number(width);
            {
                PageAt at(c, width);
                LoginScreen* screen = at.put(new LoginScreen(nullptr, {clock, nullptr, {}, nullptr, {}}));
                EXPECT_EQ(screen->isCompact(), width == 919) << width;
                EXPECT_EQ(screen->banner() != nullptr, width == 920);
                at.check(c, QStringLiteral("login_screen_") + w);
                if (width == 920) {  // the card slides to the reset flow
                    // A real click on the link, so its wiring is tested as well. It is done only
                    // at the wide width, and the same window is then checked a second time with
                    // the reset flow in place.
                    QTest::mouseClick(screen->form()->findChild<AppTextLink*>(QStringLiteral("forgotPassword")), Qt::LeftButton);
                    ASSERT_NE(screen->resetFlow(), nullptr);
                    at.check(c, QStringLiteral("login_screen_reset_") + w);
                }
            }
            {
                // Page heights differ from block to block; only the width matters for the compact
                // or wide choice.
                PageAt at(c, width, 820);
                at.put(new ResetPasswordPage(nullptr, clock));
                at.check(c, QStringLiteral("reset_password_page_") + w);
            }
            {
                PageAt at(c, width, 600);
                at.put(new SplashView(nullptr, clock));
                at.check(c, QStringLiteral("splash_view_") + w);
            }
            {
                PageAt at(c, width, 700);
                // With a session that already has a snapshot the page offers its choices at once.
                // The block after this passes no session, and there the loader has to appear
                // instead.
                ModeChoicePage* page = at.put(new ModeChoicePage(auth.world.session.get()));
                EXPECT_FALSE(page->showsLoader());
                EXPECT_EQ(page->isCompact(), width == 919);
                at.check(c, QStringLiteral("mode_choice_") + w);
            }
            {
                PageAt at(c, width, 700);
                ModeChoicePage* page = at.put(new ModeChoicePage(nullptr));
                EXPECT_TRUE(page->showsLoader());
                at.check(c, QStringLiteral("mode_choice_loader_") + w);
            }
        }
    }
}

TEST_F(SignInScreensTest, TheWelcomeHeadingPutsTheAccentWordBetweenItsParts) {
    // Compares the complete markup, so the blanks around the span, the accent colour and the emoji
    // are all fixed by this test. A change of theme colour has to be made here too.
    EXPECT_EQ(AuthWelcomeBlock::headingHtml(false), QStringLiteral("Welcome <span style=\"color:#2a82d5\">Back</span> 👋"));
    EXPECT_EQ(AuthWelcomeBlock::headingHtml(true), QStringLiteral("مرحباً <span style=\"color:#2a82d5\">بعودتك</span> 👋"));
}

// Follows one failed phone sign-in from typing to flash. The refusal is deliberate: it keeps the
// user on the form, where the test can see that nothing typed was lost.
TEST_F(SignInScreensTest, APhoneSignInSendsTheInternationalNumberAndTypedTextSurvivesALayoutSwitch) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(401, R"({"message":{"en":"Wrong","ar":"خطأ"}})"));
    PageAt at({false, "en"}, 919);
    LoginScreen* screen = at.put(new LoginScreen(&bloc, {clock, nullptr, {}, nullptr, {}}));
    // The same pointer is used before and after the resize, so the texts live in the controller
    // and do not depend on the layout that displays them.
    LoginFormController* controller = screen->formController();
    controller->emailCtrl.setText(QStringLiteral("5"));  // typing "5" first switches to phone mode
    QApplication::processEvents();
    ASSERT_TRUE(screen->form()->identifierField()->isPhoneMode());
    EXPECT_EQ(controller->identifierType, IdentifierType::phone);
    controller->phoneCtrl.setNationalNumber(QStringLiteral("501234567"));
    controller->passwordCtrl.setText(QStringLiteral("secret pw"));
    QApplication::processEvents();
    EXPECT_TRUE(screen->form()->signInButton()->acceptsPress());

    // Going from 919 to 1200 crosses the boundary at 920, so the screen changes from compact to
    // wide with half-finished input in it.
    at.themed.window().resize(1200, 760);
    QApplication::processEvents();
    ASSERT_FALSE(screen->isCompact());
    EXPECT_TRUE(screen->form()->identifierField()->isPhoneMode());
    EXPECT_EQ(controller->passwordCtrl.text(), QStringLiteral("secret pw"));

    screen->form()->submit();
    // The request leaves asynchronously; lastRequest() is meaningful only after one has arrived.
    ASSERT_TRUE(test_support::waitUntil([&] { return auth.world.central.requestCount() > 0; }));
    const QJsonObject body = QJsonDocument::fromJson(auth.world.central.lastRequest().body).object();
    // The national number "501234567" was typed without a prefix, so the +966 was added on the way
    // to the request.
    EXPECT_EQ(body.value("phone_number").toString(), QStringLiteral("+966501234567"));
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.state().accessState.flow.isFailure(); }));
    // The bloc's state has changed, but the screen still needs a turn of the event loop to hide
    // the overlay and raise the flash.
    QApplication::processEvents();
    EXPECT_FALSE(screen->loadingOverlay()->isVisible());
    // Must stop the test when it fails, because the next line reads the first item of the list.
    ASSERT_EQ(AppFlash::items(&at.themed.scope()).size(), 1u);
    EXPECT_EQ(AppFlash::items(&at.themed.scope()).front().title, QStringLiteral("Wrong"));
    EXPECT_EQ(controller->passwordCtrl.text(), QStringLiteral("secret pw"));  // the form keeps what was typed
}

TEST_F(SignInScreensTest, AnInvalidEmailIsNotSentAndAFailureWithoutTheLanguagesTextShowsNoFlash) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    PageAt at({false, "ar"}, 919);
    LoginScreen* screen = at.put(new LoginScreen(&bloc, {clock, nullptr, {}, nullptr, {}}));
    LoginFormController* controller = screen->formController();
    controller->emailCtrl.setText(QStringLiteral(" a@b.co"));  // a leading blank fails the pattern
    controller->passwordCtrl.setText(QStringLiteral("pw"));
    QApplication::processEvents();
    screen->form()->submit();
    // Waits until the world is quiet, so that a request sent by mistake would have been counted
    // before the zero is checked.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(auth.world.central.requestCount(), 0);
    EXPECT_TRUE(bloc.state().accessState.flow.isIdle());

    // Holds the server's answer back. Without it the reply could arrive so quickly that the
    // overlay is never seen.
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response refused = answer(401, R"({"message":{"en":"Wrong","ar":""}})");
    refused.hold = hold;
    auth.world.central.on("POST", "/api/auth/login", refused);
    controller->emailCtrl.setText(QStringLiteral("a@b.co  "));  // trailing blanks pass and are trimmed
    screen->form()->submit();
    // Both conditions are needed: the overlay shows that the screen is busy, and the held answer
    // shows that the request really reached the server.
    ASSERT_TRUE(test_support::waitUntil([&] { return screen->loadingOverlay()->isVisible() && hold->holding() == 1; }));
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc.state().accessState.flow.isFailure(); }));
    QApplication::processEvents();
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object().value("email"), QStringLiteral("a@b.co"));
    EXPECT_FALSE(screen->loadingOverlay()->isVisible());
    EXPECT_TRUE(AppFlash::items(&at.themed.scope()).empty());  // only an English text: nothing in Arabic
}

// A store device that lost its location token says so above the form, naming itself, in every
// look; an administrator's sign-in activates it again under its id and name, and a refused
// activation says why and leaves the notice up.
TEST_F(SignInScreensTest, AStoreDeviceAwaitingActivationSaysWhyAndASignInActivatesItAgain) {
    AuthWorld auth;
    auth.makeBloc();
    // Built once and shared by all the windows below; rendering alone does not activate the
    // device, so the notice is there in each of them.
    DeviceAwaitingActivation device(auth, clock);
    for (const GalleryCase& c : allGalleryCases())
        for (const int width : {919, 920}) {
            PageAt at(c, width);
            LoginScreen* screen = device.screen(at, clock);
            EXPECT_EQ(screen->deviceAwaitingActivation(), QStringLiteral("Front Desk"));
            const QString notice = DeviceAwaitingActivation::notice(screen);
            EXPECT_TRUE(notice.contains(QStringLiteral("Front Desk"))) << width << c.language;
            EXPECT_TRUE(notice.contains(c.arabic() ? QStringLiteral("يجب تفعيل هذا الجهاز")
                                                                           : QStringLiteral("must be activated again")))
                << notice.toStdString();
            // The device name is data and reads the same in Arabic, so it is declared to the check
            // along with the product names.
            at.check(c, QStringLiteral("login_activation_") + QString::number(width), {QStringLiteral("Front Desk")});
        }

    PageAt at({false, "en"}, 920);
    LoginScreen* screen = device.screen(at, clock);
    // Fills in both fields each time, so the second attempt does not depend on what the first one
    // left in the form.
    auto signIn = [&] {
        screen->formController()->emailCtrl.setText(QStringLiteral("admin@example.com"));
        screen->formController()->passwordCtrl.setText(QStringLiteral("pw"));
        QApplication::processEvents();
        screen->form()->submit();
    };
    // A user without the right: the server refuses the activation, the screen says so.
    auth.world.server.onNext("POST", "/api/set-location",
                             answer(403, R"({"message":{"en":"You may not change the device's location.","ar":"لا"}})"));
    // The login itself succeeds; it is the activation that follows it which gets the 403.
    signIn();
    ASSERT_TRUE(test_support::waitUntil([&] { return !AppFlash::items(&at.themed.scope()).empty(); }));
    EXPECT_EQ(AppFlash::items(&at.themed.scope()).front().title, QStringLiteral("You may not change the device's location."));
    EXPECT_FALSE(screen->loadingOverlay()->isVisible());
    // A refusal must leave the session as it was, because that state is what keeps the notice up
    // and a further attempt possible.
    EXPECT_TRUE(auth.world.session->currentSnapshot()->needsActivation());
    EXPECT_FALSE(DeviceAwaitingActivation::notice(screen).isEmpty());

    // An administrator: the device is active again under the same id and name.
    const QByteArray bound = R"({"user":{"id":5,"name":"Sara","email":"sara@example.com"},
        "location":{"id":4,"name_ar":"الفرع","name_en":"Branch 4","telephone":"0500000000","is_active":1,"code":"B"},
        "token":"loc-again","message":{"en":"Bound","ar":"تم"},"device_name":"Front Desk","device_id":"dev-42"})";
    auth.world.server.onNext("POST", "/api/set-location", answer(200, bound));
    // Uses the same screen and binding as the refused attempt, so this also shows that a failure
    // does not block the next try.
    signIn();
    ASSERT_TRUE(test_support::waitUntil([&] { return !auth.world.session->currentSnapshot()->needsActivation(); }))
        << device.binding->state().describe().toStdString();
    // Looks at the refused request as well as the accepted one: both must name the existing device
    // "dev-42" and not register a new one.
    for (const auto& r : auth.world.server.requests()) {
        if (r.path != QStringLiteral("/api/set-location")) continue;
        EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("device_id"), QStringLiteral("dev-42"));
    }
    // The token from the answer has to reach the keyring and not only the session's memory.
    EXPECT_EQ(auth.world.keyringItem(AppSessionPrefs::locationTokenKey), QStringLiteral("loc-again"));
    const auto snapshot = auth.world.session->currentSnapshot();
    EXPECT_EQ(snapshot->deviceMode, DeviceMode::store);
    EXPECT_EQ(snapshot->deviceId, QStringLiteral("dev-42"));
    EXPECT_EQ(snapshot->deviceName, QStringLiteral("Front Desk"));
    // The session changes first and the screen follows, so the notice and the overlay are waited
    // for and not read at once.
    ASSERT_TRUE(test_support::waitUntil([&] { return DeviceAwaitingActivation::notice(screen).isEmpty(); }));
    EXPECT_TRUE(test_support::waitUntil([&] { return !screen->loadingOverlay()->isVisible(); }));
}

}  // namespace
