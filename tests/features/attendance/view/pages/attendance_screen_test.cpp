/*
 * Drives the attendance screen against a loopback server and checks what it shows and which
 * requests it sends. A device mode picks the location or the employee view, and the view then
 * loads its data through the bloc that the fixture shares with the screen. Tests set the server's
 * answer first, then build the screen, apply a snapshot, and wait for the view to reach a state
 * before they read its parts. The gallery tests at the end render both views for each gallery case
 * and save the pictures.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListView>

#include <QTest>

#include "features/attendance/attendance_world.h"
#include "features/attendance/qr_world.h"
#include "features/attendance/view/pages/attendance_screen.h"
#include "features/attendance/view/pages/employee_attendance_view.h"
#include "features/attendance/view/pages/location_attendance_view.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/location/location_attendance_panel.h"
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"
#include "features/attendance/view/widgets/single/attendance_sidebar.h"
#include "features/attendance/view/widgets/single/day_detail_panel.h"
#include "features/attendance/view/widgets/single/monthly_summary_block.h"
#include "support/animations.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/frame/app_page_frame.h"

using namespace attendance_test;

namespace {

// Sets the device mode and nothing else, so a test that needs a bound location or a tenant has to
// get its snapshot elsewhere.
AppSessionSnapshotPtr snapshotIn(DeviceMode mode) {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    return snapshot;
}

// Holds the server world, the token world and the standard answers that the tests and the gallery
// build on. A test that needs another month replaces the answer before the request it is meant
// for.
class AttendanceScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.start();
        QList<QJsonObject> people;
        // Person i starts at hour i + 4, so the four start at 05:00 to 08:00 UTC; the text has
        // room for one digit, so a sixth person would give the malformed hour 010. Persons 1 and 3
        // pass an empty end, 2 and 4 end at 12:00, and person 3 is the late one.
        for (int i = 1; i <= 4; ++i)
            people.append(recordJson(i, QStringLiteral("2026-03-15T0%1:00:00Z").arg(i + 4), i % 2 ? QString() : "2026-03-15T12:00:00Z",
                                     i == 3 ? "late" : "on time"));
        // Active and history requests go to the same path and get this same list, which is why the
        // tests expect four people in both.
        w.world.server.on("POST", AttendanceWorld::kHistoryPath, answer(200, listPage(people)));
        answerMonth(monthJson({{"2026-03-02", dayJson({})}, {"2026-03-03", dayJson({})}}));
    }
    void answerMonth(const QJsonObject& month) {
        w.world.server.on("POST", AttendanceWorld::kMonthPath, answer(200, json(month)));
    }
    // backed is written when the back button is pressed, so the flag must outlive the screen. Null
    // is allowed and leaves the callback with nothing to do.
    std::unique_ptr<AttendanceScreen> make(bool* backed = nullptr) {
        return std::make_unique<AttendanceScreen>(AttendanceScreen::Services{
            w.bloc, qr.service, &qr.clock, [backed] {
                if (backed) *backed = true;
            }});
    }
    std::vector<LoopbackHttpServer::Request> posted(const QString& path) const { return w.requestsTo(path); }
    // Reads the query from the body of each history request, in the order of w.requestsTo, so
    // last() is the newest one.
    QStringList queries() const {
        QStringList found;
        for (const auto& r : posted(AttendanceWorld::kHistoryPath)) found << parse(r.body).value("query").toString();
        return found;
    }

    AttendanceWorld w;
    // The clock the screen receives stands at noon on the day of the people's records, not at
    // QrWorld's default of 1 January. This puts the calendar in March 2026, where the standard
    // month has its two days.
    QrWorld qr{kTestKey, QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC)};
};

TEST_F(AttendanceScreenTest, TheDeviceModeChoosesTheViewAndEachViewLoadsWhenItAppears) {
    // No snapshot, an unclaimed device and a store all give the location view; the two personal
    // modes give the employee view.
    EXPECT_EQ(AttendanceScreen::viewFor(nullptr), AttendanceScreen::View::location);
    EXPECT_EQ(AttendanceScreen::viewFor(snapshotIn(DeviceMode::unClaimed)), AttendanceScreen::View::location);
    EXPECT_EQ(AttendanceScreen::viewFor(snapshotIn(DeviceMode::store)), AttendanceScreen::View::location);
    EXPECT_EQ(AttendanceScreen::viewFor(snapshotIn(DeviceMode::personal)), AttendanceScreen::View::employee);
    EXPECT_EQ(AttendanceScreen::viewFor(snapshotIn(DeviceMode::locationPersonal)), AttendanceScreen::View::employee);

    bool backed = false;
    auto screen = make(&backed);
    screen->resize(1300, 800);
    screen->show();  // no session scope: the location view
    ASSERT_TRUE(test_support::waitUntil([&] { return w.bloc->activeList().size() == 4 && w.bloc->historyList().size() == 4; }));
    EXPECT_EQ(screen->view(), AttendanceScreen::View::location);
    // Both lists from their first page (the two requests run side by side).
    QStringList first = queries();
    // Sorted because either request may arrive first; in text order per_page=10 comes before
    // per_page=12.
    first.sort();
    EXPECT_EQ(first, (QStringList{"?per_page=10&today=1", "?per_page=12&today=0"}));
    EXPECT_EQ(screen->findChild<QListView*>("activeAttendanceList")->model()->rowCount(), 4);

    // The device becomes personal: the employee view, which loads its month at once.
    screen->applySnapshot(snapshotIn(DeviceMode::locationPersonal));
    EXPECT_EQ(screen->view(), AttendanceScreen::View::employee);
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_NE(employee, nullptr);
    // Read before the event loop turns again, so the month's answer cannot have arrived yet.
    EXPECT_TRUE(employee->showsPlaceholder());
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
    EXPECT_EQ(posted(AttendanceWorld::kMonthPath).size(), 1u);
    ASSERT_NE(employee->qrCard(), nullptr);
    // The sidebar asks for today's colleagues itself.
    ASSERT_TRUE(test_support::waitUntil([&] { return queries().size() == 3; }));
    EXPECT_EQ(queries().last(), "?per_page=10&today=1");

    // Refresh: the month again (not the location's history) and the active list.
    test_support::await(screen->refresh());
    // Four queries are the two of the location view, the sidebar's one and the one from this
    // refresh. Had the refresh also asked for the location's history, there would be a fifth, with
    // today=0.
    ASSERT_TRUE(test_support::waitUntil([&] { return posted(AttendanceWorld::kMonthPath).size() == 2u && queries().size() == 4; }));
    EXPECT_EQ(queries().last(), "?per_page=10&today=1");

    screen->appBar()->findChild<QAbstractButton*>("appBarBack")->click();
    EXPECT_TRUE(backed);
    // The header's button is enabled and does nothing.
    EXPECT_TRUE(screen->startAttendanceButton()->isEnabled());
    screen->startAttendanceButton()->click();
}

// On a device bound to no location the employee view asks for no colleagues: the location's
// list needs the location's token, and the refused request would end the session.
TEST_F(AttendanceScreenTest, APersonalDeviceBoundToNoLocationAsksForNoColleagues) {
    ASSERT_NE(w.world.session->currentSnapshot(), nullptr);
    // The tenant is copied from the current snapshot, which is why that is asserted first. The
    // mode changes some time after add(), hence the wait.
    w.world.session->add(AppSessionChoosePersonalMode{*w.world.session->currentSnapshot()->activeTenant});
    ASSERT_TRUE(test_support::waitUntil([&] { return w.world.session->currentSnapshot()->deviceMode == DeviceMode::personal; }));
    QWidget window;
    auto* scope = new AppSessionScope(w.world.session.get(), nullptr, &window);
    // The scope becomes the screen's parent while the unique_ptr still owns it. That works because
    // screen is declared after window: it is deleted first and leaves its parent, so window does
    // not delete it again.
    auto screen = make();
    screen->setParent(scope);
    window.resize(1300, 800);
    screen->resize(1300, 800);
    window.show();
    screen->show();
    ASSERT_TRUE(test_support::waitUntil([&] { return screen->employeeView() != nullptr; }));
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
    test_support::await(screen->refresh());
    // The first month comes from the view's own load and the second from the refresh. Looking at
    // the queries after both covers the two occasions on which colleagues could have been
    // requested.
    ASSERT_TRUE(test_support::waitUntil([&] { return posted(AttendanceWorld::kMonthPath).size() == 2u; }));
    EXPECT_EQ(queries(), QStringList{});
    AttendanceSidebar* sidebar = employee->sidebar();
    ASSERT_NE(sidebar, nullptr);
    // With no request there is no answer to end a loading state, so the sidebar has to show a
    // count of 0 straight away instead of a placeholder.
    EXPECT_FALSE(sidebar->showsColleaguesPlaceholder());
    EXPECT_TRUE(sidebar->activeCountText().startsWith(bidi::ltr(QStringLiteral("0")))) << sidebar->activeCountText().toStdString();
}

TEST_F(AttendanceScreenTest, AnEmptyMonthLeavesTheAreaBlank) {
    // Replaced before the screen exists, because the view asks for its month as soon as it
    // appears.
    answerMonth(monthJson({}));
    auto screen = make();
    screen->resize(1300, 800);
    screen->applySnapshot(snapshotIn(DeviceMode::personal));
    screen->show();
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::blank; }));
    EXPECT_EQ(employee->sidebar(), nullptr);
    EXPECT_EQ(employee->calendar(), nullptr);
}

// A failed first month gives way to the error state with its retry, not a placeholder for ever
// and a toast; the retry loads the month.
TEST_F(AttendanceScreenTest, AFailedFirstMonthShowsTheErrorStateAndItsRetryLoadsTheMonth) {
    w.world.server.on("POST", AttendanceWorld::kMonthPath,
                      answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "The server is down"}, {"ar", "الخادم متوقف"}}}})));
    auto screen = make();
    screen->resize(1300, 800);
    screen->applySnapshot(snapshotIn(DeviceMode::personal));
    screen->show();
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::error; }));
    // With no earlier month to keep on screen, the message belongs in the error state; a toast is
    // for a later failure, as in AfterAFailedMonthTheSummaryNamesTheMonthOfItsCounts.
    EXPECT_EQ(employee->toastsShown(), 0);
    auto* error = employee->findChild<QWidget*>(QStringLiteral("employeeAttendanceError"));
    ASSERT_NE(error, nullptr);
    // The cast is unchecked, so the object name feedbackMessage has to stay on a KitText.
    auto* message = static_cast<KitText*>(error->findChild<QWidget*>(QStringLiteral("feedbackMessage")));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("The server is down"));

    // The good answer has to be in place before the click, since the retry sends its request at
    // once and would otherwise meet the 500 again.
    answerMonth(monthJson({{"2026-03-02", dayJson({})}}));
    QWidget* retry = error->findChild<QWidget*>(QStringLiteral("feedbackRetry"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
}

TEST_F(AttendanceScreenTest, ChoosingDaysOpensSwitchesAndClosesTheDetailAndAMonthChangeKeepsIt) {
    // With reduced motion the detail takes its final width at once, so the widths below can be
    // compared without waiting.
    ReduceMotionGuard still(true);
    auto screen = make();
    screen->resize(1300, 800);
    screen->applySnapshot(snapshotIn(DeviceMode::personal));
    screen->show();
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
    AttendanceCalendarGrid* calendar = employee->calendar();
    // choose() takes the day number within the month shown: 2 in March 2026 selects the key
    // 2026-03-02.
    ASSERT_TRUE(calendar->choose(2));
    EXPECT_EQ(employee->detailWidth(), EmployeeAttendanceView::kDetailWidth);
    EXPECT_EQ(employee->detail()->key(), "2026-03-02");
    ASSERT_TRUE(calendar->choose(3));  // another day switches
    EXPECT_EQ(employee->selected()->first, "2026-03-03");
    EXPECT_EQ(employee->detailWidth(), EmployeeAttendanceView::kDetailWidth);
    calendar->prev();  // a month change keeps it
    ASSERT_TRUE(test_support::waitUntil([&] { return posted(AttendanceWorld::kMonthPath).size() == 2u; }));
    EXPECT_EQ(parse(posted(AttendanceWorld::kMonthPath).back().body).value("query").toString(), "?month=2&year=2026");
    // The request reaching the server is not enough: the selection must also survive the answer,
    // so the test waits until the month is loaded.
    ASSERT_TRUE(test_support::waitUntil([&] { return loadedOf(w.bloc->state().employeeHistoryState) != nullptr; }));
    EXPECT_EQ(employee->selected()->first, "2026-03-03");
    EXPECT_EQ(employee->detailWidth(), EmployeeAttendanceView::kDetailWidth);
    calendar->next();
    // Nothing waits after next(), so day 3 has to be choosable in March straight away. It is still
    // the selected day, and choosing it a second time clears the selection and brings the width
    // back to 0.
    ASSERT_TRUE(calendar->choose(3));  // the open day closes it
    EXPECT_FALSE(employee->selected());
    EXPECT_EQ(employee->detailWidth(), 0);
    ASSERT_TRUE(calendar->choose(2));
    // The detail's own button is the second way to close and must leave the same state as choosing
    // the open day again.
    employee->detail()->findChild<QAbstractButton*>("dayDetailClose")->click();
    EXPECT_FALSE(employee->selected());
    EXPECT_EQ(employee->detailWidth(), 0);
}

TEST_F(AttendanceScreenTest, AfterAFailedMonthTheSummaryNamesTheMonthOfItsCounts) {
    auto screen = make();
    screen->resize(1300, 800);
    screen->applySnapshot(snapshotIn(DeviceMode::personal));
    screen->show();
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
    // Set after March has loaded, so the failure meets a view that already has a month to show.
    w.world.server.on("POST", AttendanceWorld::kMonthPath, answer(500, json({{"message", "down"}})));
    employee->calendar()->prev();
    ASSERT_TRUE(test_support::waitUntil([&] { return errorOf(w.bloc->state().employeeHistoryState) != nullptr; }));
    EXPECT_EQ(employee->toastsShown(), 1);
    // March stays on screen with its counts, named as March; February's calendar counts nothing.
    EXPECT_EQ(employee->shows(), EmployeeAttendanceView::Shows::panels);
    EXPECT_EQ(employee->sidebar()->summary()->titleText(), "MONTHLY SUMMARY March");
    // The calendar moves to the requested month although its request failed, while the summary
    // stays with the month its counts belong to. The two may therefore name different months.
    EXPECT_EQ(employee->calendar()->month(), 2);
    EXPECT_EQ(employee->calendar()->recordedDays(), 0);
}

TEST_F(AttendanceScreenTest, TheDetailSlidesOpenOverItsTime) {
    // Motion is switched on here, unlike in the test of choosing days, because the width on the
    // way is what is being checked.
    ReduceMotionGuard moving(false);
    auto screen = make();
    screen->resize(1300, 800);
    screen->applySnapshot(snapshotIn(DeviceMode::personal));
    screen->show();
    EmployeeAttendanceView* employee = screen->employeeView();
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->shows() == EmployeeAttendanceView::Shows::panels; }));
    ASSERT_TRUE(employee->calendar()->choose(2));
    // Read right after choose(), before the animation can finish. detailWidth() is the visible
    // part, which grows; the panel's own width below is constant.
    EXPECT_LT(employee->detailWidth(), EmployeeAttendanceView::kDetailWidth);
    // Laid out at its full width from the start: it slides without reflowing.
    EXPECT_EQ(employee->detail()->width(), DayDetailPanel::kWidth);
    ASSERT_TRUE(test_support::waitUntil([&] { return employee->detailWidth() == EmployeeAttendanceView::kDetailWidth; }));
}

TEST_F(AttendanceScreenTest, TheEndDrawerExistsBelow640Only) {
    auto screen = make();
    // 639 and 640 are the two sides of the limit: the drawer is there at 639 and gone at 640.
    // Events are processed after each size so that the screen can react to it.
    screen->resize(639, 700);
    screen->show();
    QApplication::processEvents();
    EXPECT_TRUE(screen->frame()->hasEndDrawer());
    screen->resize(640, 700);
    QApplication::processEvents();
    EXPECT_FALSE(screen->frame()->hasEndDrawer());
}

// Reuses the fixture's worlds and answers and adds a gallery case as the parameter.
class AttendanceScreenGalleryTest : public AttendanceScreenTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(AttendanceScreenGalleryTest, BothViews) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();
    // Two widths and two views make four pictures for each gallery case.
    for (const int width : {1300, 1920}) {
        for (const bool personal : {false, true}) {
            // A new screen is built for each picture, all on the same bloc, so lists loaded for an
            // earlier one may already be there.
            auto* screen = new AttendanceScreen({w.bloc, qr.service, &qr.clock, [] {}}, &themed.scope());
            themed.scope().setChild(screen);
            window.resize(width, 900);
            window.show();
            screen->applySnapshot(snapshotIn(personal ? DeviceMode::personal : DeviceMode::store));
            if (personal) {
                EmployeeAttendanceView* employee = screen->employeeView();
                // Waits for the parts that arrive separately: the month's panels, the token of the
                // QR card and the colleagues. Otherwise a picture could show one of them still
                // loading.
                ASSERT_TRUE(test_support::waitUntil([&] {
                    return employee->shows() == EmployeeAttendanceView::Shows::panels && employee->qrCard()->hasToken() &&
                           !employee->sidebar()->showsColleaguesPlaceholder();
                }));
                ASSERT_TRUE(employee->calendar()->choose(2));
                // The row runs left to right in both languages.
                EXPECT_LT(employee->sidebar()->mapTo(employee, QPoint(0, 0)).x(),
                          employee->calendar()->mapTo(employee, QPoint(0, 0)).x());
            } else {
                ASSERT_TRUE(test_support::waitUntil([&] {
                    return screen->locationView()->history()->shows() == LocationAttendancePanel::Shows::list &&
                           screen->locationView()->active()->shows() == LocationAttendancePanel::Shows::list;
                }));
            }
            // Running animations are finished and posted events handled before the window is
            // examined, so the picture shows a settled layout.
            test_support::finishAnimations(window);
            ASSERT_TRUE(test_support::drainPostedEvents());
            const QString stem = QStringLiteral("attendance_screen_%1_%2").arg(personal ? "employee" : "location").arg(width);
            const QStringList problems = test_support::galleryProblems(window, c.picture({"Person 1", "Person 2", "Person 3", "Person 4", "Cashier"}));
            // EXPECT lets the test go on after a problem, so the picture is still saved for
            // looking at what was reported.
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/attendance"), stem)));
            // The scope lets go of the screen before it is deleted, so it holds no pointer to a
            // dead child when the next one is set.
            themed.scope().setChild(nullptr);
            delete screen;
        }
    }
}

// The suffix joins theme and language, as in dark_ followed by the language. GoogleTest needs
// names that are unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, AttendanceScreenGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
