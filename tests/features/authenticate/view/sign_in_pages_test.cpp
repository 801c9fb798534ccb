/*
 * Covers the login screen and the splash page with a smaller set-up, in which the screen is built
 * from the bloc alone. The controller test checks the submit rule without a window; the other
 * tests use a ScreenAt, which shows the screen at a width and lets it settle. Sign-in tests write
 * into the screen's controller, call submit() on the form and then look at the scripted server and
 * at the bloc's state. The splash test runs in real time, so it depends on the clock where the
 * others wait for conditions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/helpers/clock.h"
#include "features/authenticate/view/pages/log_in_form.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/splash_view.h"
#include "support/auth_world.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"

using test_support::answer;

namespace {

// The controller's submit rule: the password untrimmed, the identifier of the current mode.
TEST(LoginFormControllerTest, SubmitNeedsAPasswordAndAnIdentifierOfTheMode) {
    struct Case {
        const char* name;
        IdentifierType type;
        QString email, number, password;
        bool canSubmit;
    };
    // Each row breaks or meets one half of the rule. The last two differ only in the national
    // number, so that alone turns the answer from false to true.
    const std::vector<Case> cases{
        {"blank password counts", IdentifierType::email, "a@b.co", "", "   ", true},
        {"blank e-mail does not", IdentifierType::email, "   ", "", "secret", false},
        {"no password", IdentifierType::email, "a@b.co", "", "", false},
        {"phone with country code only", IdentifierType::phone, "5", "", "secret", false},
        {"phone with a number", IdentifierType::phone, "5", "501234567", "secret", true},
    };
    for (const Case& c : cases) {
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
    // Grouping blanks are accepted as typed and removed in the identifier, which comes out in
    // international form.
    controller.phoneCtrl.setNationalNumber(QStringLiteral("50 123 4567"));
    EXPECT_EQ(controller.identifier(), QStringLiteral("+966501234567"));
}

// A themed window holding one sign-in screen at a width.
struct ScreenAt {
    // Shows the window before creating the screen, so the first layout already happens at the
    // requested width. The bloc may be null when a test only renders.
    ScreenAt(const GalleryCase& c, AuthBloc* auth, int width) : themed(c) {
        themed.window().resize(width, 760);
        themed.window().show();
        QApplication::processEvents();
        screen = new LoginScreen(auth);
        themed.scope().setChild(screen);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Initialised from the gallery case before the constructor's body runs, which needs the window
    // and the scope at once.
    ThemedWindow themed;
    LoginScreen* screen = nullptr;
};

TEST(SignInPagesTest, TheScreenIsWideFrom920AndRendersCleanInEveryThemeAndLanguage) {
    // Fixes the platform's preference to light, so a developer's dark desktop cannot change the
    // pictures.
    PrefersDarkGuard platformLight(false);
    for (const GalleryCase& c : allGalleryCases()) {
        for (const int width : {919, 920}) {
            ScreenAt at(c, nullptr, width);
            // Ends the test if the themed window did not come up, since checks on it would then
            // say nothing about the screen.
            ASSERT_TRUE(at.themed.ready());
            EXPECT_EQ(at.screen->isCompact(), width == 919) << width;
            const QStringList problems = test_support::galleryProblems(at.themed.window(), c.arabic());
            EXPECT_TRUE(problems.isEmpty()) << c.language << width << ":\n" << problems.join('\n').toStdString();
            at.themed.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS),
                                                          QStringLiteral("login_screen_%1").arg(width)));
        }
        ThemedWindow themed(c);
        themed.window().resize(920, 600);
        themed.window().show();
        // Uses the system clock because the animation has to advance by itself while the loop
        // below spins.
        auto* splash = new SplashView(nullptr, Clock::system());
        themed.scope().setChild(splash);
        // Long enough for the logo to finish turning: it must then rest at 720 degrees, which is
        // two full turns, and the tolerance of one degree absorbs rounding.
        test_support::spin(std::chrono::milliseconds(1300));
        EXPECT_NEAR(splash->logoAngle(), 720.0, 1.0);
        const QStringList splashProblems = test_support::galleryProblems(themed.window(), c.arabic());
        EXPECT_TRUE(splashProblems.isEmpty()) << splashProblems.join(QLatin1Char(10)).toStdString();
        themed.window().grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("splash_view")));
    }
}

TEST(SignInPagesTest, APhoneSignInSendsTheInternationalNumberAndTypedTextSurvivesALayoutSwitch) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    // Here the message is a plain string and not an object with a text for each language; the flow
    // has to end in failure for this form as well.
    auth.world.central.on("POST", "/api/auth/login", answer(401, R"({"message":"Wrong"})"));
    ScreenAt at({false, "en"}, &bloc, 919);
    LoginFormController* controller = at.screen->formController();
    // A leading digit typed into the e-mail field is enough to switch the field to phone mode,
    // which the assertion below requires before a number is set.
    controller->emailCtrl.setText(QStringLiteral("5"));
    QApplication::processEvents();
    ASSERT_TRUE(at.screen->form()->identifierField()->isPhoneMode())
        << controller->phoneCtrl.nationalNumber().toStdString() << " " << controller->emailCtrl.text().toStdString()
        << at.screen->isCompact();
    controller->phoneCtrl.setNationalNumber(QStringLiteral("501234567"));
    controller->passwordCtrl.setText(QStringLiteral("secret pw"));
    QApplication::processEvents();
    EXPECT_TRUE(at.screen->form()->signInButton()->acceptsPress());

    // Crosses from compact to wide in the middle of typing. Mode and password must both survive,
    // as the form is submitted afterwards without typing them again.
    at.themed.window().resize(1200, 760);
    QApplication::processEvents();
    ASSERT_FALSE(at.screen->isCompact());
    EXPECT_TRUE(at.screen->form()->identifierField()->isPhoneMode());
    EXPECT_EQ(controller->passwordCtrl.text(), QStringLiteral("secret pw"));

    at.screen->form()->submit();
    // Sending is asynchronous, so the body can be read only after the server has counted a
    // request.
    ASSERT_TRUE(test_support::waitUntil([&] { return auth.world.central.requestCount() > 0; }));
    const QJsonObject body = QJsonDocument::fromJson(auth.world.central.lastRequest().body).object();
    EXPECT_EQ(body.value("phone_number").toString(), QStringLiteral("+966501234567"));
    EXPECT_TRUE(test_support::waitUntil([&] { return bloc.state().accessState.flow.isFailure(); }));
    EXPECT_FALSE(at.screen->loadingOverlay()->isVisible());
}

TEST(SignInPagesTest, AnInvalidEmailIsNotSent) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    ScreenAt at({false, "en"}, &bloc, 919);
    LoginFormController* controller = at.screen->formController();
    // The controller's identifier() would trim this blank, so the case shows that the pattern is
    // applied to the text as typed.
    controller->emailCtrl.setText(QStringLiteral(" a@b.co"));
    controller->passwordCtrl.setText(QStringLiteral("pw"));
    QApplication::processEvents();
    at.screen->form()->submit();
    // There is no event to wait for when nothing should happen, so the test gives a wrong request
    // 100 ms to show up.
    test_support::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(auth.world.central.requestCount(), 0);
    // Idle, not failed: a rejected address never starts a flow, so the bloc has nothing to report.
    EXPECT_TRUE(bloc.state().accessState.flow.isIdle());
}

}  // namespace
