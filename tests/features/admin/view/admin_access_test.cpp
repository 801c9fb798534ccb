/*
 * Follows the way into the admin panel through a real window: the credentials modal, the request
 * it sends, the failure text it shows and the end of the admin session when the panel closes. A
 * test binds an AdminWorld as a store or personal device, opens the admin entry or pushes its
 * route, and waits for the modal or the panel. Their accessors give null while nothing is shown,
 * which is how opening and closing are observed. Answers for the loopback server are queued before
 * submit; afterwards the request body, the bloc's state and the visible widgets are compared.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonDocument>

#include "admin_world.h"
#include "features/admin/view/widgets/shared/admin_pills.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"

using namespace test_support;
using namespace std::chrono_literals;

namespace {

// Visibility is judged relative to root, so a hidden ancestor above root does not empty the
// result. Only descendants are searched; a root that is itself a KitText is not included.
QString textsOf(const QWidget* root) {
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (const auto* t = dynamic_cast<const KitText*>(w); t && t->isVisibleTo(root)) out << t->shownText();
    return out.join(QStringLiteral(" | "));
}

// Several widgets may share an object name; one visible match is enough.
bool hasVisible(const QWidget* root, const char* name) {
    for (const QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisibleTo(root)) return true;
    return false;
}

// Later requests overwrite earlier ones, so the newest login wins. Without a login the object is
// empty and fails the comparison with an expected body.
QJsonObject lastLoginBody(AdminWorld& w) {
    QJsonObject body;
    for (const auto& r : w.auth.world.central.requests())
        if (r.path == QStringLiteral("/api/auth/login")) body = QJsonDocument::fromJson(r.body).object();
    return body;
}

TEST(AdminAccessTest, AStoreDeviceAsksForCredentialsAndASignInOpensThePanelInAdminMode) {
    AdminWorld w;
    w.bindStore();
    w.openAdmin();
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    QWidget* page = w.window.window().findChild<QWidget*>(QStringLiteral("adminCredentialsPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(textsOf(page).contains(QStringLiteral("Admin Credentials"))) << textsOf(page).toStdString();
    EXPECT_TRUE(textsOf(page).contains(QStringLiteral("Only Admins can change location settings")));
    // Wide: a dialog.
    ASSERT_NE(w.topRoute(), nullptr);
    EXPECT_NE(dynamic_cast<DialogPresentation*>(&w.topRoute()->presentation()), nullptr);
    EXPECT_EQ(w.topRoute()->presentation().radius, 16);

    // Submit follows both fields.
    AdminCredentialsModalContent* m = w.modal();
    EXPECT_FALSE(m->submitButton()->isEnabled());
    m->identifier()->setText(QStringLiteral("boss@example.com"));
    // The identifier alone is not enough, as the password is still empty.
    EXPECT_FALSE(m->submitButton()->isEnabled());
    w.answerSignIn(AdminWorld::adminOfAcme());
    w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
    ASSERT_TRUE(w.waitForPanel());
    EXPECT_TRUE(w.admin->isActive());
    AdminPanelPage* panel = w.panel();
    EXPECT_TRUE(hasVisible(panel, "adminModePill"));
    EXPECT_TRUE(hasVisible(panel, "exitAdminPill"));
    // An elevated session is left through the exit pill, so the bar offers no back button here.
    // The personal device below shows the opposite pair.
    EXPECT_FALSE(panel->topBar()->options().showBack);
    EXPECT_EQ(lastLoginBody(w), (QJsonObject{{"email", "boss@example.com"}, {"password", "pw"}}));

    // The exit pill ends the session and closes the panel; the next entry asks again.
    auto* exit = panel->findChild<ExitAdminPill*>(QStringLiteral("exitAdminPill"));
    ASSERT_NE(exit, nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return admin_session::isIdle(w.admin->state()) && !w.panel(); }, 3s));
    w.openAdmin();
    EXPECT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
}

TEST(AdminAccessTest, APersonalDeviceWhoseUserMayChangeTheLocationOpensThePanelAtOnce) {
    AdminWorld w;
    w.bindPersonalAdmin();
    // The rights come from the device's own session. If this did not hold, the modal would open
    // and the checks below would fail for a less obvious reason.
    ASSERT_TRUE(w.auth.world.session->currentSnapshot()->isAdminBySession())
        << w.auth.world.session->currentSnapshot()->describe().toStdString();
    w.openAdmin();
    ASSERT_TRUE(w.waitForPanel());
    // No sign-in takes place: the panel opens without a request, and the admin bloc is still idle
    // at the end of the test.
    EXPECT_EQ(w.auth.world.central.requestCount(), 0);
    AdminPanelPage* panel = w.panel();
    EXPECT_TRUE(hasVisible(panel, "adminModePill"));
    EXPECT_FALSE(hasVisible(panel, "exitAdminPill"));
    EXPECT_TRUE(panel->topBar()->options().showBack);
    // Calls the bar's callback directly, in place of a click on the back button.
    panel->topBar()->options().onBack();
    EXPECT_TRUE(waitUntil([&] { return !w.panel(); }, 3s));
    EXPECT_TRUE(admin_session::isIdle(w.admin->state()));
}

// The elevation ends however the panel closes: back, the router's pop (Esc) or a route change.
TEST(AdminAccessTest, ClosingAnAuthorisedPanelByAnyPathEndsTheAdminSession) {
    struct Case {
        const char* name;
        std::function<void(AdminWorld&)> close;
    };
    // Each way of closing takes the world as an argument, so it acts on the one built for its own
    // case.
    const std::vector<Case> cases = {
        {"pop", [](AdminWorld& w) { w.router->maybePop(); }},
        {"route change", [](AdminWorld& w) { w.router->go(AppRoute::landing); }},
        {"exit pill", [](AdminWorld& w) {
             QTest::mouseClick(w.panel()->findChild<ExitAdminPill*>(QStringLiteral("exitAdminPill")), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because closing by route change leaves the router on another
        // page.
        AdminWorld w;
        w.bindStore();
        w.openAdmin();
        ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
        w.answerSignIn(AdminWorld::adminOfAcme());
        w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
        ASSERT_TRUE(w.waitForPanel());
        ASSERT_TRUE(w.admin->isActive());
        c.close(w);
        EXPECT_TRUE(waitUntil([&] { return admin_session::isIdle(w.admin->state()); }, 3s));
        // Asking for credentials again shows that no elevation outlived the panel.
        w.openAdmin();
        EXPECT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    }
}

TEST(AdminAccessTest, AFailedSignInShowsItsTextUntilTheNextSubmitReopeningIncluded) {
    AdminWorld w;
    w.bindStore();
    w.openAdmin();
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    // The server accepts this sign-in; it fails because "acme" comes without the needed right. The
    // text is thus the app's own and not the server's.
    w.answerSignIn(QJsonArray{tenantJson("acme", "Acme", {"view tasks"})});
    w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
    const QString text = QStringLiteral("Don't have the permission to change location");
    // The modal is checked for null on each poll before its banner is read.
    ASSERT_TRUE(waitUntil([&] { return w.modal() && w.modal()->bannerText() == text; }, 5s));
    EXPECT_TRUE(hasVisible(w.modal(), "adminFailureBanner"));
    // The fields keep what was typed.
    EXPECT_EQ(w.modal()->identifier()->text(), QStringLiteral("boss@example.com"));

    // Closed and opened again: the same text, and empty fields.
    ASSERT_TRUE(ModalHost::maybeOf(w.router)->pop());
    ASSERT_TRUE(waitUntil([&] { return w.modal() == nullptr; }, 3s));
    EXPECT_FALSE(w.panel());
    w.openAdmin();
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    EXPECT_EQ(w.modal()->bannerText(), text);
    EXPECT_TRUE(w.modal()->identifier()->text().isEmpty());

    // The next submit clears it while the sign-in runs; the button shows its ring.
    LoopbackHttpServer::Response slow = answer(200, signInAnswer(AdminWorld::adminOfAcme(), "t"));
    // Holding the answer back keeps the sign-in running, so the cleared banner, the disabled
    // button and its ring can be examined before the outcome arrives.
    auto hold = std::make_shared<test_support::AnswerHold>();
    slow.hold = hold;
    w.auth.world.central.onNext("POST", "/api/auth/login", slow);
    w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
    ASSERT_TRUE(waitUntil([&] { return w.admin->isAuthenticating(); }, 3s));
    // Lets pending events run, so the modal has taken over the new state before its widgets are
    // read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.modal()->bannerText().isEmpty());
    EXPECT_FALSE(w.modal()->submitButton()->isEnabled());
    EXPECT_TRUE(w.modal()->submitButton()->property("loading").toBool());
    hold->release();
    EXPECT_TRUE(w.waitForPanel());
}

// What the modal sends for what was typed: a phone number by its international form under
// "phone_number" (Saudi Arabia without a country code), anything else as a trimmed e-mail.
TEST(AdminAccessTest, TheIdentifierGoesAsAPhoneNumberWhenItStartsWithADigitOrPlus) {
    struct Case {
        QString typed;
        QJsonObject body;
    };
    // "0501234567" loses its leading zero and gets +966, which gives the same number as
    // "501234567". " +971 50 123 4567 " keeps its own country code and loses only the spaces.
    const std::vector<Case> cases = {
        {QStringLiteral("0501234567"), {{"phone_number", "+966501234567"}, {"password", "pw"}}},
        {QStringLiteral("501234567"), {{"phone_number", "+966501234567"}, {"password", "pw"}}},
        {QStringLiteral(" +971 50 123 4567 "), {{"phone_number", "+971501234567"}, {"password", "pw"}}},
        {QStringLiteral("  boss@example.com "), {{"email", "boss@example.com"}, {"password", "pw"}}},
        {QStringLiteral("   "), {{"email", ""}, {"password", "pw"}}},  // blanks enable Submit: an empty identifier
    };
    AdminWorld w;
    w.bindStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w.openAdmin();
        ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
        // The server's count runs on through all cases, so each one waits for one request more
        // than it found.
        const int before = w.auth.world.central.requestCount();
        // A refused sign-in leaves the modal open and no admin session active, so the next case is
        // asked for credentials again.
        w.auth.world.central.onNext("POST", "/api/auth/login", answer(401, R"({"message":{"en":"Invalid","ar":"خطأ"}})"));
        w.submit(c.typed, QStringLiteral("pw"));
        // The request is awaited before the state: just after submit the bloc may not be
        // authenticating yet, and the next wait would then pass too early.
        ASSERT_TRUE(w.auth.world.central.waitForRequests(before + 1));
        ASSERT_TRUE(waitUntil([&] { return !w.admin->isAuthenticating(); }, 3s));
        EXPECT_EQ(lastLoginBody(w), c.body);
        // Closing the modal gives the next case a new one with empty fields.
        ModalHost::maybeOf(w.router)->pop();
        ASSERT_TRUE(waitUntil([&] { return w.modal() == nullptr; }, 3s));
    }
}

TEST(AdminAccessTest, AFailureWithoutTextForTheLanguageShowsNoBanner) {
    AdminWorld w({false, "ar"});
    w.bindStore();
    w.openAdmin();
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    // The answer has only an English text while the app runs in Arabic. The failure must still
    // reach the state, but the English text must not appear in its place.
    w.auth.world.central.onNext("POST", "/api/auth/login", answer(422, R"({"message":{"en":"Invalid credentials"}})"));
    w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
    ASSERT_TRUE(waitUntil([&] { return admin_session::failureOf(w.admin->state()) != nullptr; }, 5s));
    // The failure is already in the state; running the events gives a banner the chance to appear
    // before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.modal()->bannerText().isEmpty());
    EXPECT_FALSE(hasVisible(w.modal(), "adminFailureBanner"));
}

TEST(AdminAccessTest, ANarrowWindowShowsTheModalAsABottomSheet) {
    AdminWorld w({false, "en"}, QSize(800, 900));
    w.bindStore();
    w.openAdmin();
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    // At 800 wide the modal is a sheet, where the default window of the first test gave a dialog.
    auto* sheet = dynamic_cast<BottomSheetPresentation*>(&w.topRoute()->presentation());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->dragToDismiss);
}

// The admin route reached without rights: the progress page closes itself and the modal opens;
// a sign-in then pushes the panel anew.
TEST(AdminAccessTest, TheAdminRouteWithoutRightsHandsOverToTheCredentialsModal) {
    AdminWorld w;
    w.bindStore();
    // The router is passed as a parameter and not captured: parameters are kept in the coroutine's
    // frame, while captures would vanish with the temporary lambda at the end of this statement.
    detached([](AppRouter* r) -> QCoro::Task<> {
        QCoro::Task<std::any> pushed = r->push(AppRoute::adminPanel);
        co_await std::move(pushed);
    }(w.router));
    // Checked without a wait, because the push must show the page at once and the page soon closes
    // itself.
    ASSERT_NE(w.panel(), nullptr);
    EXPECT_EQ(w.panel()->authorised(), false);
    EXPECT_TRUE(hasVisible(w.panel(), "adminAccessRedirect"));
    ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
    // By the time the modal is up the unauthorised page must be gone, so the panel awaited below
    // is a new one.
    EXPECT_EQ(w.panel(), nullptr);
    w.answerSignIn(AdminWorld::adminOfAcme());
    w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
    EXPECT_TRUE(w.waitForPanel());
}

}  // namespace
