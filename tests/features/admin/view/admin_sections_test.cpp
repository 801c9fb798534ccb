/*
 * Drives the admin panel's device naming section, location binding section and rebind wizard as
 * real widgets, against replies scripted on the loopback server. A test builds an AdminWorld, and
 * OpenSection signs the administrator in and selects a section, whose widgets are then found by
 * object name. Replies have to be registered before the step that sends the request: "on" keeps
 * answering a path, while "onNext" serves one request. State holders and replies work through the
 * event loop, so the checks wait on a state with waitUntil before they read a result.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include "admin_world.h"
#include "features/admin/view/widgets/rebind/location_rebind_wizard.h"
#include "features/admin/view/widgets/sections/device_naming_section.h"
#include "features/admin/view/widgets/sections/location_binding_section.h"
#include "features/location/view/widgets/setup/steps/setup_success_view.h"
#include "support/gallery_check.h"
#include "support/picture_ink.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/feedback/snack_bar.h"

using namespace test_support;
using namespace location_test;
using namespace std::chrono_literals;

namespace {

// Searches the whole tree below root, without root itself. Visibility is judged relative to root,
// so a text hidden inside the card is left out, while a hidden ancestor of the card makes no
// difference.
QStringList textsOf(const QWidget* root) {
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (const auto* t = dynamic_cast<const KitText*>(w); t && t->isVisibleTo(root)) out << t->shownText();
    return out;
}

// Reads the last bar in the overlay's list, so an earlier bar that is still on screen does not
// hide a later message. With no bar it gives an empty string, which lets a wait poll it before the
// first one appears.
QString snackText(QWidget* context) {
    const std::vector<SnackBar*> bars = SnackBar::shownIn(overlayHostOf(context));
    return bars.empty() ? QString() : bars.back()->messageText()->text();
}

// VANTO_TEST_ARTIFACTS has to be a string literal from the build, because it is joined to "/admin"
// at compile time.
QString artifacts() { return QStringLiteral(VANTO_TEST_ARTIFACTS "/admin"); }

// A panel open on a store device with the administrator signed in, showing a section.
struct OpenSection {
    // EXPECT_TRUE is used because gtest's ASSERT macros contain a return statement, which does not
    // compile in a constructor.
    explicit OpenSection(AdminWorld& w, AdminSection section) : world(w) {
        EXPECT_TRUE(w.openPanelAsAdmin());
        w.panel()->selectSection(section);
        QCoreApplication::processEvents();
    }
    // Searches the panel's detail area afresh on each call, so the same OpenSection keeps working
    // after another section is selected. The result is null both when the name is missing and when
    // the widget is not a T.
    template <class T>
    T* find(const char* name) {
        return dynamic_cast<T*>(world.panel()->detail()->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    // Edit on the binding card: the wizard, once it has taken the current tenant.
    LocationRebindWizard* openWizard() {
        find<AppActionButton>("bindingEditButton")->click();
        auto* wizard = find<LocationRebindWizard>("locationRebindWizard");
        // The tenant reaches the binding state some time after the click. Waiting here keeps a
        // test from calling next() on an empty selection; after 3 seconds the result is null,
        // which callers assert on.
        const bool started = waitUntil([&] { return world.binding->state().selection.tenant.has_value(); }, 3s);
        return started ? wizard : nullptr;
    }
    // Six locations and no registered device, on every request.
    void answerLists() {
        // The page includes location 4, the one bindStore binds the device to, so the wizard can
        // choose the current location by itself once the list has loaded.
        world.auth.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 6, 6, 1, false)));
        world.auth.world.server.on("GET", "/api/location-devices", answer(200, devicesPage({}, 0, 1, false)));
    }
    // A reference, so the AdminWorld must be declared before the OpenSection and outlive it.
    AdminWorld& world;
};

TEST(AdminSectionsTest, TheBindingCardShowsTheCurrentBindingAndEditOpensTheWizard) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    QWidget* card = open.find<QWidget>("bindingCard");
    ASSERT_NE(card, nullptr);
    const QStringList texts = textsOf(card);
    // The first three texts are the names AdminWorld::bindStore puts into the session; "Active" is
    // the label of the status tag, checked again below on the badge itself.
    for (const char* shown : {"Acme Trading", "Riyadh Branch", "Till 1", "Active"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown << " in " << texts.join('|').toStdString();
    auto* tag = open.find<VantoBadge>("bindingStatusTag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->shownLabel(), QStringLiteral("Active"));
    auto* edit = open.find<AppActionButton>("bindingEditButton");
    ASSERT_NE(edit, nullptr);
    edit->click();
    QCoreApplication::processEvents();
    auto* section = open.find<LocationBindingSection>("locationBindingSection");
    EXPECT_TRUE(section->isEditing());
    EXPECT_NE(open.find<LocationRebindWizard>("locationRebindWizard"), nullptr);
}

TEST(AdminSectionsTest, TheActiveTagReadsOnItsGroundInBothThemes) {
    for (const bool dark : {false, true}) {
        AdminWorld w(GalleryCase{dark, "en"});
        OpenSection open(w, AdminSection::locationBinding);
        auto* tag = open.find<VantoBadge>("bindingStatusTag");
        ASSERT_NE(tag, nullptr);
        // The whole window is grabbed rather than the tag alone, so a translucent tag colour is
        // measured as it looks over what lies behind it.
        const QImage window = w.window.window().grab().toImage();
        const qreal dpr = window.devicePixelRatio();
        // This rectangle is in logical window coordinates, but the grabbed image is in device
        // pixels, so the positions below are multiplied by dpr. With a ratio of 2, the logical
        // point (104, 50) is read at pixel (208, 100).
        const QRect at(tag->mapTo(&w.window.window(), QPoint(0, 0)), tag->size());
        const QImage text = window.copy(QRectF(QRectF(at).marginsRemoved(tag->padding()).topLeft() * dpr,
                                               QRectF(at).marginsRemoved(tag->padding()).size() * dpr).toRect());
        // The ground colour is sampled 4 logical pixels in from the left edge at mid-height, which
        // stays clear of the corners.
        const QColor ground = window.pixelColor((QPointF(at.left() + 4, at.center().y()) * dpr).toPoint());
        // 4.5 to 1 is the WCAG AA minimum contrast for text of normal size.
        EXPECT_GE(WcagContrast::ratio(test_support::strongestInk(text, ground), ground), 4.5)
            << (dark ? "dark" : "light") << " on " << ground.name().toStdString();
    }
}

TEST(AdminSectionsTest, ARenamePostsTheNameWithTheLocationTokenAndTheCardFollows) {
    AdminWorld w;
    OpenSection open(w, AdminSection::deviceNaming);
    auto* section = open.find<DeviceNamingSection>("deviceNamingSection");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->nameController()->text(), QStringLiteral("Till 1"));
    EXPECT_FALSE(section->renameButton()->acceptsPress());  // the field holds the current name
    // The comparison ignores surrounding blanks: "  Till 1 " trims to the current name, so there
    // is nothing to rename.
    section->nameController()->setText(QStringLiteral("  Till 1 "));
    EXPECT_FALSE(section->renameButton()->acceptsPress());

    w.auth.world.server.onNext("POST", "/api/device-name-change",
                               answer(200, json(QJsonObject{{"device_name", "Front Desk"},
                                                            {"device_id", "dev-1"},
                                                            {"message", QJsonObject{{"en", "Renamed"}}}})));
    // Typed with blanks on both sides to show, in the request body checked below, that the name is
    // trimmed before it is posted.
    section->nameController()->setText(QStringLiteral(" Front Desk "));
    ASSERT_TRUE(section->renameButton()->acceptsPress());
    section->renameButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackText(section) == QStringLiteral("Device renamed successfully"); }, 5s));
    // The session and the binding lists use the same server, so its log is filtered by path. The
    // lambda runs at once and copies the matches, which keeps them unaffected by later traffic.
    const auto requests = [&] {
        std::vector<LoopbackHttpServer::Request> out;
        for (const auto& r : w.auth.world.server.requests())
            if (r.path == QStringLiteral("/api/device-name-change")) out.push_back(r);
        return out;
    }();
    // Asserted rather than expected, because the next lines index the first element. It also shows
    // that one click sends one request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(parse(requests[0].body).value("device_name").toString(), QStringLiteral("Front Desk"));
    // "loc-4" is the location token stored by bindStore. The administrator's sign-in returned
    // "admin-tok", and a rename must not be sent with that one.
    EXPECT_EQ(requests[0].header("Authorization"), QStringLiteral("Bearer loc-4"));
    // The snack bar and the session's new name are separate results, so the name gets its own
    // wait. The wait for the idle status then makes sure the first rename is over before the
    // second one starts.
    EXPECT_TRUE(waitUntil([&] { return section->currentName() == QStringLiteral("Front Desk"); }, 5s));
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<BindStatusIdle>(w.binding->state().status); }, 3s));
    EXPECT_TRUE(textsOf(open.find<QWidget>("deviceNameCard")).contains(QStringLiteral("Front Desk")));
    EXPECT_FALSE(section->renameButton()->acceptsPress());

    // A failure without text for the language: the generic text, and the typed name stays.
    w.auth.world.server.onNext("POST", "/api/device-name-change", answer(500, R"({"message":{"ar":"خطأ"}})"));
    section->nameController()->setText(QStringLiteral("Till 9"));
    section->renameButton()->click();
    EXPECT_TRUE(waitUntil([&] { return snackText(section) == QStringLiteral("Something went wrong!"); }, 5s));
    EXPECT_EQ(section->nameController()->text(), QStringLiteral("Till 9"));
}

// The wizard on the store device: shared, the current name and tenant filled in, the current
// location chosen once loaded, its own name passing the duplicate test at its own location.
TEST(AdminSectionsTest, TheRebindWizardStartsFromTheCurrentBindingAndEndsWithDone) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    LocationRebindWizard* wizard = open.openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(w.binding->state().selection.tenant->id, QStringLiteral("acme"));
    EXPECT_EQ(w.binding->state().selection.isPersonalDevice, false);
    EXPECT_EQ(wizard->deviceNameController()->text(), QStringLiteral("Till 1"));
    EXPECT_TRUE(wizard->canAdvance());

    // Registered before the two steps forward, because the location step (step-2) asks for the
    // list. The steps run tenant, device type, location, device name, then the summary.
    w.auth.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 6, 6, 1, false)));
    wizard->next();
    wizard->next();
    EXPECT_EQ(wizard->bodyKey(), QStringLiteral("step-2"));
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().selection.location.has_value(); }, 5s));
    EXPECT_EQ(w.binding->state().selection.location->id, 4);

    // The server's "till 1" is in lower case on purpose, so that the name tests below have to
    // compare without regard to case.
    w.auth.world.server.on("GET", "/api/location-devices",
                           answer(200, devicesPage({"till 1", "Kitchen"}, 2, 1, false)));
    wizard->next();
    // The duplicate test compares with the loaded device names, so typing a name before the list
    // is there would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().devices.list.isLoaded(); }, 5s));
    QCoreApplication::processEvents();
    // Its own name (other case) at its own location is not a clash; another registered name is.
    wizard->deviceNameController()->setText(QStringLiteral("TILL 1"));
    EXPECT_TRUE(wizard->canAdvance());
    wizard->deviceNameController()->setText(QStringLiteral("kitchen"));
    EXPECT_FALSE(wizard->canAdvance());
    wizard->deviceNameController()->setText(QStringLiteral("Till 1"));

    // The server has its own say on the name after the local list test. The wizard moves to the
    // summary on its "success" status, hence the wait after next().
    w.auth.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->showsSummary(); }, 5s));
    EXPECT_EQ(wizard->bodyKey(), QStringLiteral("summary"));

    w.auth.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(4, "loc-new")));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->succeeded(); }, 10s));
    // The device was shared before and stays shared, so the current sign-in can go on and the last
    // button reads "Done" instead of "Reset app".
    EXPECT_FALSE(wizard->requiresLogout());
    auto* success = wizard->findChild<SetupSuccessView*>(QStringLiteral("rebindSuccess"));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->button()->text(), QStringLiteral("Done"));
    success->button()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(open.find<LocationBindingSection>("locationBindingSection")->isEditing());
}

TEST(AdminSectionsTest, ATakenNameAndAFailedBindKeepTheWizardWhereItWas) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    LocationRebindWizard* wizard = open.openWizard();
    ASSERT_NE(wizard, nullptr);
    open.answerLists();
    wizard->next();
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().selection.location.has_value(); }, 5s));
    wizard->next();
    // A name-check answer without text for the language: the fixed duplicate text.
    w.auth.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"taken","message":{"ar":"مكرر"}})"));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->nameError().has_value(); }, 5s));
    EXPECT_EQ(*wizard->nameError(), rebind_texts::duplicateName(false));
    EXPECT_FALSE(wizard->canAdvance());
    // Editing the name clears the error and lets the wizard advance again. The next step asks the
    // server anew, so a second reply is queued below.
    wizard->deviceNameController()->setText(QStringLiteral("Till 2"));
    EXPECT_FALSE(wizard->nameError().has_value());
    w.auth.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->showsSummary(); }, 5s));
    // Unlike the name check above, this reply has English text, so the server's own words are
    // shown.
    w.auth.world.server.onNext("POST", "/api/set-location", answer(422, R"({"message":{"en":"Location closed","ar":"مغلق"}})"));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->bindError().has_value(); }, 5s));
    EXPECT_EQ(*wizard->bindError(), QStringLiteral("Location closed"));
    EXPECT_EQ(wizard->bodyKey(), QStringLiteral("summary"));
    EXPECT_NE(wizard->findChild<QWidget*>(QStringLiteral("rebindBindError")), nullptr);
    // Previous keeps the error; the name stays as typed.
    wizard->back();
    EXPECT_EQ(wizard->bodyKey(), QStringLiteral("step-3"));
    EXPECT_TRUE(wizard->bindError().has_value());
    EXPECT_EQ(wizard->deviceNameController()->text(), QStringLiteral("Till 2"));
}

// A personal bind of a former store device asks for a new sign-in: "Reset app" signs out without
// a sign-out request to the server.
TEST(AdminSectionsTest, ABindThatRequiresLogoutEndsInResetAppWhichSignsOutLocally) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    LocationRebindWizard* wizard = open.openWizard();
    ASSERT_NE(wizard, nullptr);
    open.answerLists();
    wizard->next();
    // The choice is sent straight to the state holder instead of through the step's widget. The
    // bound store device thereby becomes a personal one, which is what makes the bind require a
    // logout.
    w.binding->add(LocationBindingUserTypeSelected{true});
    // The selection is optional, and comparing it with true also fails while it is empty, so the
    // wait ends on a real choice.
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().selection.isPersonalDevice == true; }, 3s));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().selection.location.has_value(); }, 5s));
    wizard->next();
    w.auth.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->showsSummary(); }, 5s));
    w.auth.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(4, "loc-new")));
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return wizard->succeeded(); }, 10s));
    EXPECT_TRUE(wizard->requiresLogout());
    auto* success = wizard->findChild<SetupSuccessView*>(QStringLiteral("rebindSuccess"));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->button()->text(), QStringLiteral("Reset app"));
    // Counted just before the click, since the administrator's sign-in already went to the central
    // server. An unchanged count once the status is guest shows that the sign-out stayed local.
    const int centralBefore = w.auth.world.central.requestCount();
    success->button()->click();
    EXPECT_TRUE(waitUntil([&] { return w.auth.bloc->status() == AuthStatus::guest; }, 5s));
    EXPECT_EQ(w.auth.world.central.requestCount(), centralBefore);  // nothing to the sign-out endpoint
}

TEST(AdminSectionsTest, TheWizardSlidesBetweenStepsOver300MsAndAtOnceWithoutMotion) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    LocationRebindWizard* wizard = open.openWizard();
    ASSERT_NE(wizard, nullptr);
    SetupStepArea* area = wizard->stepArea();
    ASSERT_NE(area, nullptr);
    // Kept for one pointer comparison while the slide still runs; once it has settled the old step
    // is gone and this pointer must not be followed.
    QWidget* first = wizard->body();
    {
        // AdminWorld switches motion off for still pictures. This guard turns it on until the
        // block ends, so the step back afterwards happens with motion reduced again.
        ReduceMotionGuard moving(false);
        wizard->next();
        QVariantAnimation* slide = area->animation();
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
        EXPECT_EQ(slide->duration(), 300);
        EXPECT_EQ(slide->endValue().toDouble(), 1.0);
        EXPECT_EQ(area->current(), wizard->body());
        EXPECT_NE(wizard->body(), first);
        // Settled: the old step is gone and the new one stands in place, fully drawn.
        EXPECT_TRUE(waitUntil([&] {
            return !area->animation() && area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 1;
        }, 3s));
        EXPECT_EQ(wizard->body()->pos(), QPoint(0, 0));
        EXPECT_EQ(wizard->body()->graphicsEffect(), nullptr);
    }
    wizard->back();
    // Checked directly after back(), without running the event loop: with motion off no animation
    // is created and the step is already in place.
    EXPECT_EQ(area->animation(), nullptr);
    EXPECT_EQ(wizard->bodyKey(), QStringLiteral("step-0"));
    EXPECT_EQ(wizard->body()->pos(), QPoint(0, 0));
}

TEST(AdminSectionsTest, ScrollingToTheEndAsksAtMostOnePagePer800Ms) {
    AdminWorld w;
    OpenSection open(w, AdminSection::locationBinding);
    LocationRebindWizard* wizard = open.openWizard();
    ASSERT_NE(wizard, nullptr);
    // The single reply is used up by the first request, which gets locations 1 to 15; later
    // requests get the second page. Both pages report that more follow, so the end of the list
    // cannot be what stops a request.
    w.auth.world.server.onNext("GET", "/api/location-list", answer(200, locationsPage(1, 15, 40, 1, true)));
    w.auth.world.server.on("GET", "/api/location-list", answer(200, locationsPage(16, 30, 40, 2, true)));
    wizard->next();
    wizard->next();
    ASSERT_TRUE(waitUntil([&] { return w.binding->state().locations.list.isLoaded(); }, 5s));
    auto pages = [&] {
        int n = 0;
        for (const auto& r : w.auth.world.server.requests())
            if (r.path == QStringLiteral("/api/location-list")) ++n;
        return n;
    };
    ASSERT_EQ(pages(), 1);
    wizard->scrolled(1000, 1000);
    // Waits for the load to finish as well as for the request. Otherwise the refusals below could
    // come from a load in progress instead of the 800 ms limit.
    ASSERT_TRUE(waitUntil([&] { return pages() == 2 && !w.binding->state().locations.list.isLoadingMore(); }, 5s));
    wizard->scrolled(1000, 1000);  // too soon
    w.clock.advance(std::chrono::milliseconds(500));
    wizard->scrolled(1000, 1000);
    // Lets outstanding requests finish before counting, so a request sent too early would show up
    // as a third one.
    ASSERT_TRUE(w.auth.world.settleRequests());
    EXPECT_EQ(pages(), 2);
    // 500 + 300 ms make exactly 800 ms since the last accepted request. The refused attempt at 500
    // ms did not restart the interval.
    w.clock.advance(std::chrono::milliseconds(300));
    wizard->scrolled(1000, 1000);
    EXPECT_TRUE(waitUntil([&] { return pages() == 3; }, 5s));
    // Far from the end nothing is asked.
    w.clock.advance(std::chrono::milliseconds(900));
    wizard->scrolled(100, 1000);
    ASSERT_TRUE(w.auth.world.settleRequests());
    EXPECT_EQ(pages(), 3);
}

// The device's name as the tenant stores it.
const QStringList kAdminDataTexts{QStringLiteral("Till 1")};

// Screenshots of both sections and of every wizard step in both languages and themes.
TEST(AdminSectionsTest, Gallery) {
    for (const GalleryCase& c : allGalleryCases()) {
        SCOPED_TRACE(std::string(c.language) + (c.dark ? " dark" : " light"));
        AdminWorld w(c, QSize(1400, 1200));
        OpenSection open(w, AdminSection::deviceNaming);
        // Pending events run first so that layout and state changes are in the picture. The image
        // is saved before the check, so it is there to look at when the check fails.
        auto shot = [&](const QString& stem) {
            QCoreApplication::processEvents();
            w.window.window().grab().save(c.artifactPath(artifacts(), stem));
            // The device name is passed as known data text, because it reads the same in both
            // languages and is not a missing translation.
            EXPECT_EQ(galleryProblems(*w.panel(), c.picture(kAdminDataTexts)).join('\n').toStdString(), "") << stem.toStdString();
        };
        shot(QStringLiteral("section_device_naming"));
        w.panel()->selectSection(AdminSection::locationBinding);
        shot(QStringLiteral("section_location_binding"));
        LocationRebindWizard* wizard = open.openWizard();
        ASSERT_NE(wizard, nullptr);
        shot(QStringLiteral("wizard_step0_tenant"));
        w.auth.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 6, 6, 1, false)));
        w.auth.world.server.on("GET", "/api/location-devices", answer(200, devicesPage({"Kitchen", "Bar"}, 2, 1, false)));
        wizard->next();
        shot(QStringLiteral("wizard_step1_type"));
        wizard->next();
        ASSERT_TRUE(waitUntil([&] { return w.binding->state().selection.location.has_value(); }, 5s));
        shot(QStringLiteral("wizard_step2_location"));
        wizard->next();
        // Waits for the device list so that the picture shows the step with its data rather than
        // while loading.
        ASSERT_TRUE(waitUntil([&] { return w.binding->state().devices.list.isLoaded(); }, 5s));
        shot(QStringLiteral("wizard_step3_device"));
        w.auth.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"success","message":{}})"));
        wizard->next();
        ASSERT_TRUE(waitUntil([&] { return wizard->showsSummary(); }, 5s));
        shot(QStringLiteral("wizard_summary"));
        w.auth.world.server.onNext("POST", "/api/set-location", answer(200, bindAnswer(4, "loc-new")));
        wizard->next();
        ASSERT_TRUE(waitUntil([&] { return wizard->succeeded(); }, 10s));
        shot(QStringLiteral("wizard_success"));
    }
}

}  // namespace
