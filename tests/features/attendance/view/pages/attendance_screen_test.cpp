#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListView>

#include "features/attendance/attendance_world.h"
#include "features/attendance/qr_world.h"
#include "features/attendance/view/pages/attendance_screen.h"
#include "features/attendance/view/pages/employee_attendance_view.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

using namespace attendance_test;

namespace {

AppSessionSnapshotPtr snapshotIn(DeviceMode mode) {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    return snapshot;
}

class AttendanceScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.start();
        QList<QJsonObject> people;
        for (int i = 1; i <= 4; ++i)
            people.append(recordJson(i, QStringLiteral("2026-03-15T0%1:00:00Z").arg(i + 4), i % 2 ? QString() : "2026-03-15T12:00:00Z",
                                     i == 3 ? "late" : "on time"));
        w.world.server.on("POST", AttendanceWorld::kHistoryPath, answer(200, listPage(people)));
        w.world.server.on("POST", AttendanceWorld::kMonthPath,
                          answer(200, json(monthJson({{"2026-03-02", dayJson({})}, {"2026-03-03", dayJson({})}}))));
    }
    std::unique_ptr<AttendanceScreen> make(bool* backed = nullptr) {
        return std::make_unique<AttendanceScreen>(AttendanceScreen::Services{
            w.bloc, qr.service, &qr.clock, [backed] {
                if (backed) *backed = true;
            }});
    }
    std::vector<LoopbackHttpServer::Request> posted(const QString& path) const { return w.requestsTo(path); }

    AttendanceWorld w;
    QrWorld qr;
};

TEST_F(AttendanceScreenTest, TheDeviceModeChoosesTheViewAndEachViewLoadsWhenItAppears) {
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
    auto sent = posted(AttendanceWorld::kHistoryPath);
    ASSERT_EQ(sent.size(), 2u);
    QStringList queries{parse(sent[0].body).value("query").toString(), parse(sent[1].body).value("query").toString()};
    queries.sort();
    EXPECT_EQ(queries, (QStringList{"?per_page=10&today=1", "?per_page=12&today=0"}));
    EXPECT_EQ(screen->findChild<QListView*>("activeAttendanceList")->model()->rowCount(), 4);

    // The device becomes personal: the employee view, which loads its month at once.
    screen->applySnapshot(snapshotIn(DeviceMode::locationPersonal));
    EXPECT_EQ(screen->view(), AttendanceScreen::View::employee);
    auto* employee = dynamic_cast<EmployeeAttendanceView*>(screen->findChild<QWidget*>("employeeAttendanceView"));
    EXPECT_TRUE(employee->showsPlaceholder());
    ASSERT_TRUE(test_support::waitUntil([&] { return !employee->showsPlaceholder(); }));
    EXPECT_EQ(posted(AttendanceWorld::kMonthPath).size(), 1u);
    EXPECT_NE(employee->qrCard(), nullptr);
    screen->findChild<QAbstractButton*>("attendanceBack")->click();
    EXPECT_TRUE(backed);
}

class AttendanceScreenGalleryTest : public AttendanceScreenTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(AttendanceScreenGalleryTest, BothViews) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();
    for (const int width : {1300, 1920}) {
        for (const bool personal : {false, true}) {
            auto* screen = new AttendanceScreen({w.bloc, qr.service, &qr.clock, [] {}}, &themed.scope());
            themed.scope().setChild(screen);
            window.resize(width, 900);
            window.show();
            screen->applySnapshot(snapshotIn(personal ? DeviceMode::personal : DeviceMode::store));
            if (personal) {
                auto* employee = dynamic_cast<EmployeeAttendanceView*>(screen->findChild<QWidget*>("employeeAttendanceView"));
                ASSERT_TRUE(test_support::waitUntil(
                    [&] { return !employee->showsPlaceholder() && employee->qrCard()->hasToken(); }));
            } else {
                ASSERT_TRUE(test_support::waitUntil([&] { return w.bloc->historyList().size() == 4; }));
            }
            test_support::spin(std::chrono::milliseconds(50));
            QApplication::processEvents();
            const QString stem = QStringLiteral("attendance_screen_%1_%2").arg(personal ? "employee" : "location").arg(width);
            const QStringList problems = test_support::galleryProblems(window, c.picture({"Person 1", "Person 2", "Person 3", "Person 4", "Cashier"}));
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/attendance"), stem)));
            themed.scope().setChild(nullptr);
            delete screen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllCases, AttendanceScreenGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
