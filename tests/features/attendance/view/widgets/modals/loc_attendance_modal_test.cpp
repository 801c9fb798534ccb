/*
 * Checks the contents of the attendance details modal in two ways. A plain test builds the content
 * widget straight from sample records and compares its texts, its height and the barrier colours.
 * A parameterised test opens the modal through its real entry point in a themed window, at two
 * widths per gallery case, then measures the status card's edge, runs the gallery checks and saves
 * a picture. Both get their data from one record builder whose flags decide which optional parts
 * exist.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>

#include "core/helpers/detached.h"
#include "features/attendance/view/widgets/modals/loc_attendance_details_modal.h"
#include "support/animations.h"
#include "support/children_of_type.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"

namespace {

// Removes Unicode direction marks and isolates, so formatted times can be compared with ordinary
// literals such as "Mar 5, 8:05 AM".
QString plain(QString text) {
    static const QRegularExpression marks(QStringLiteral("[\u2066-\u2069\u202A-\u202E]"));
    return text.remove(marks);
}

// Without ended the end stays unset, which the content shows as "--". The notes live on the slot,
// so withNotes has no effect when withSlot is false.
AttendanceRecordEntity record(bool withSlot, bool withNotes, bool ended, const QString& status) {
    AttendanceRecordEntity r;
    r.start = QDateTime(QDate(2026, 3, 5), QTime(8, 5));
    if (ended) r.end = QDateTime(QDate(2026, 3, 5), QTime(16, 30));
    r.status = status;
    r.date = QDate(2026, 3, 5).startOfDay();
    r.userDetails = {QStringLiteral("Sara Ahmed"), QStringLiteral("+966 50 123 4567"), QStringLiteral("Cashier"),
                     QStringLiteral("sara@example.com")};
    if (withSlot) {
        auto slot = std::make_shared<SlotDetailsEntity>();
        slot->id = 3;
        slot->start = QStringLiteral("08:00:00");
        slot->end = QStringLiteral("16:00:00");
        if (withNotes) slot->notes = QStringLiteral("Front desk");
        r.slot = slot;
    }
    // Has to follow the assignments of start and end, since the hours are worked out from both.
    r.workingHours = AttendanceRecordEntity::workingHoursOf(r.start, r.end);
    return r;
}

TEST(LocAttendanceModalContentTest, WhatARecordShows) {
    QWidget host;
    host.resize(1300, 900);
    {
        LocAttendanceModalContent content(record(false, false, false, QStringLiteral("late")), &host);
        EXPECT_EQ(content.valueText("modalSchedule"), "N/A");
        EXPECT_EQ(content.valueText("modalNotes"), "N/A");
        EXPECT_EQ(content.valueText("modalCheckOut"), "--");
        EXPECT_EQ(content.valueText("modalStatus"), "Late");
        EXPECT_EQ(plain(content.valueText("modalCheckIn")), "Mar 5, 8:05 AM");
        EXPECT_EQ(content.valueText("modalName"), "Sara Ahmed");
        // The height follows the device height of the host, not the amount of content: 45 percent,
        // cut to a whole number.
        EXPECT_EQ(content.height(), int(ctx::deviceSizeHeight(&host) * 0.45));
    }
    {
        LocAttendanceModalContent content(record(true, false, true, QString()), &host);
        // With a slot the schedule is a box of its own, and the plain text that showed "N/A" must
        // be gone.
        EXPECT_NE(content.findChild<QWidget*>("modalScheduleBox"), nullptr);
        EXPECT_EQ(content.findChild<KitText*>("modalSchedule"), nullptr);
        EXPECT_EQ(content.valueText("modalNotes"), "N/A");
        // The slot holds a bare time, "08:00:00", so the day in front of it has to come from the
        // record.
        EXPECT_EQ(plain(content.valueText("modalSlotStart")), "Mar 5 8:00 AM");
        EXPECT_EQ(plain(content.valueText("modalCheckOut")), "Mar 5, 4:30 PM");
        // The status is empty here and the record has an end; the label then reads "Attended".
        EXPECT_EQ(content.valueText("modalStatus"), "Attended");
    }
    LocAttendanceModalContent content(record(true, true, true, QStringLiteral("on time")), &host);
    EXPECT_EQ(content.valueText("modalNotes"), "Front desk");
    // The colours are ARGB: white at alpha 0x1A (26 of 255) for true, black at alpha 0x61 (97 of
    // 255) for false.
    EXPECT_EQ(LocAttendanceDetailsModal::barrierColor(true), QColor::fromRgba(0x1AFFFFFF));
    EXPECT_EQ(LocAttendanceDetailsModal::barrierColor(false), QColor::fromRgba(0x61000000));
}

class LocAttendanceModalGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(LocAttendanceModalGalleryTest, TheModal) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();
    for (const int width : {1300, 1920}) {
        auto* page = new QWidget(&themed.scope());
        themed.scope().setChild(page);
        window.resize(width, 900);
        window.show();
        QApplication::processEvents();
        // The two widths also split the data: 1300 shows a slot with notes and no check-out, 1920
        // a check-out and no slot. The call isn't awaited, so the content has to be looked for
        // afterwards.
        detached(LocAttendanceDetailsModal::show(record(width == 1300, true, width == 1920, QStringLiteral("late")), page));
        LocAttendanceModalContent* content = nullptr;
        // The lambda stores the found widget and tests it in one go, so content is set once the
        // wait succeeds.
        ASSERT_TRUE(test_support::waitUntil([&] { return (content = test_support::firstChildOf<LocAttendanceModalContent>(&window)); }));
        test_support::finishAnimations(window);
        ASSERT_TRUE(test_support::drainPostedEvents());
        if (c.arabic()) {
            EXPECT_EQ(content->findChild<KitText*>("modalScheduleLabel")->text(), "الجدول : ");
        }
        // The status card wears a hairline of the outline-variant colour round its tinted fill.
        QWidget* card = content->findChild<QWidget*>("modalStatusCard");
        ASSERT_NE(card, nullptr);
        const QImage cardPicture = card->grab().toImage();
        // Samples the middle of the top row, away from the corners. The channel differences are
        // added up, so 30 in each of the three channels just passes the limit of 90.
        const QColor edge = cardPicture.pixelColor(cardPicture.width() / 2, 0);
        const QColor variant = ctx::colorScheme(content).outlineVariant;
        EXPECT_LE(std::abs(edge.red() - variant.red()) + std::abs(edge.green() - variant.green()) +
                      std::abs(edge.blue() - variant.blue()), 90)
            << edge.name().toStdString() << " " << variant.name().toStdString();
        const QString stem = QStringLiteral("loc_attendance_modal_%1").arg(width);
        const QStringList problems = test_support::galleryProblems(
            window, c.picture({"Sara Ahmed", "sara@example.com", "+966 50 123 4567", "Front desk"}));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/attendance"), stem)));
        // The route has to be gone before the page is deleted, because the host is looked up
        // through that page.
        ASSERT_TRUE(ModalHost::of(page).pop());
        ASSERT_TRUE(test_support::waitUntil([&] { return ModalHost::of(page).routes().empty(); }));
        // Detaches the page from the scope first, so the scope isn't left holding a deleted child
        // when the next width starts.
        themed.scope().setChild(nullptr);
        delete page;
        QApplication::processEvents();
    }
}

// Names each case by theme and language, such as "dark_" followed by the language; test names must
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(AllCases, LocAttendanceModalGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
