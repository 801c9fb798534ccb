/*
 * Renders the QR card in five states, and then the employee placeholder, for each gallery case at
 * two window widths, checks each window for layout problems and saves it as a picture. Separate
 * worlds hold the states apart, because silence and time are set per world. They live through both
 * widths, so a pass has to undo what the next one cannot start with.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>

#include "features/attendance/qr_world.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/employee_att_shimmer.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

using namespace attendance_test;

namespace {

// A month whose today has an open check-in.
EmpAttendanceHist openShift(const Clock& clock) {
    // The day is taken in local time and serves both as the record's date and as the month's key,
    // so the two cannot disagree around midnight.
    const QDate today = clock.now().toLocalTime().date();
    FixedAttendance open;
    open.start = clock.now().toString(Qt::ISODate);
    open.status = QStringLiteral("attended");
    FixedAttendanceRecord record;
    record.attendance = open;
    record.date = today.startOfDay();
    DayRecord day;
    day.status = QStringLiteral("complete");
    day.attendanceRecords.append(record);
    EmpAttendanceHist month;
    month.attendanceRecords.insert(today.toString(Qt::ISODate), day);
    return month;
}

class AttendanceWidgetsGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Layout problems are only expected to be absent, so the picture is still saved when there are
    // some and can be looked at. A failed save returns from this helper, not from the calling
    // test.
    void shoot(QWidget& window, const GalleryCase& c, const QString& stem) {
        QApplication::processEvents();
        const QStringList problems = test_support::galleryProblems(window, c.picture());
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/attendance"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
};

TEST_P(AttendanceWidgetsGalleryTest, QrCardsAndTheEmployeePlaceholder) {
    const GalleryCase c = GetParam();
    // Both guards are made before the window and destroyed after it, so its whole life runs with
    // reduced motion and a light platform preference.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QrWorld answering, silent, renewing, unbound;
    silent.responder.setSilent(true);
    unbound.bind(std::nullopt);

    for (const int width : {1300, 1920}) {
        auto* page = new QWidget(&themed.scope());
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(16);
        auto add = [&](QrWorld& world, int index) {
            auto* card = new AttendanceQrCard(world.service, world.clock, page);
            card->setFixedWidth(264);
            // Three cards to a row: index 4 lands in row 1, column 1.
            grid->addWidget(card, index / 3, index % 3, Qt::AlignTop | Qt::AlignLeading);
            return card;
        };
        add(silent, 0);                                    // loading
        AttendanceQrCard* code = add(answering, 1);        // a code, green "READY"
        AttendanceQrCard* renew = add(renewing, 2);        // renewing a fresh code
        AttendanceQrCard* error = add(unbound, 3);         // no location: the error view
        AttendanceQrCard* active = add(answering, 4);      // red "ACTIVE · Attended"
        active->setHistory(openShift(answering.clock));
        // Column 3 and row 2 hold no card and take the spare room, which keeps the cards together
        // at the top leading corner.
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(2, 1);
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(width, 640);
        window.show();
        ASSERT_TRUE(test_support::waitUntil([&] { return code->hasToken() && active->hasToken() && renew->hasToken() && error->hasError(); }));
        // Silenced only now, since this card first needs a token to show while its renewal hangs.
        // The clock of this world is never advanced, so the renewal does not time out before the
        // picture.
        renewing.responder.setSilent(true);
        renew->refresh();
        answering.clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(code->area(), AttendanceQrCard::Area::code);
        EXPECT_EQ(renew->area(), AttendanceQrCard::Area::code);
        EXPECT_TRUE(renew->isRefreshing());
        shoot(window, c, QStringLiteral("attendance_qr_cards_%1").arg(width));
        // The next width builds a new card on this world and waits for its token, which a silent
        // responder would never give.
        renewing.responder.setSilent(false);

        auto* shimmer = new EmployeeAttShimmer(&themed.scope());
        // The scope is handed its new child before the old page is deleted, so it is not left with
        // a deleted widget. The nullptr below does the same for the placeholder.
        themed.scope().setChild(shimmer);
        delete page;
        window.resize(width, 760);
        shoot(window, c, QStringLiteral("employee_att_shimmer_%1").arg(width));
        themed.scope().setChild(nullptr);
        delete shimmer;
    }
}

// GoogleTest needs a distinct name for each case, made of letters, digits and underscores; a dark
// Arabic case becomes "dark_ar".
INSTANTIATE_TEST_SUITE_P(AllCases, AttendanceWidgetsGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
