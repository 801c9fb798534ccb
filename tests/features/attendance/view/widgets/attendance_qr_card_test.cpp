/*
 * These tests drive the QR card against a world of its own, with a service, a responder that can
 * go silent and a clock that tests move by hand. Each test lets the card send its request, steps
 * the clock and compares the area shown, the footer seconds and the number of requests the
 * responder has counted. Two kinds of time are kept apart: setNow shifts the device's date and
 * time, while advance drives the countdown, the renewal and the timeouts. A request that must stay
 * unanswered needs the responder silenced before the step that sends it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "features/attendance/qr_world.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "support/await.h"
#include "support/settle.h"

using namespace attendance_test;
using namespace std::chrono_literals;

namespace {

class AttendanceQrCardTest : public ::testing::Test {
protected:
    using Area = AttendanceQrCard::Area;

    std::unique_ptr<AttendanceQrCard> make() {
        auto card = std::make_unique<AttendanceQrCard>(w.service, w.clock);
        card->resize(264, 260);
        return card;
    }
    // A token alone is not enough to wait for, because a card that is renewing still holds its old
    // one.
    bool hasToken(const AttendanceQrCard& card) {
        return test_support::waitUntil([&] { return card.hasToken() && !card.isRefreshing(); });
    }
    // The label is looked up by object name, so a rename in the card has to be followed here.
    QString footer(const AttendanceQrCard& card) { return card.findChild<QLabel*>("qrFooter")->text(); }
    QAbstractButton* refreshButton(const AttendanceQrCard& card) {
        return card.findChild<QAbstractButton*>("qrRefreshButton");
    }

    // Cards made in a test body are destroyed before this member, so the service and clock they
    // were given outlive them.
    QrWorld w;
};

TEST_F(AttendanceQrCardTest, TheTableRowsInOrder) {
    // The card asks by itself once created, so the silence has to come before make().
    w.responder.setSilent(true);
    auto card = make();
    // Right after creation: the indicator, 60, an empty bar, no refresh.
    EXPECT_EQ(card->area(), Area::progress);
    EXPECT_TRUE(card->isRefreshing());
    EXPECT_FALSE(refreshButton(*card)->isEnabled());
    EXPECT_EQ(card->footerSeconds(), 60);
    EXPECT_DOUBLE_EQ(card->barFraction(), 0.0);
    // The first request fails: the error view, enabled, still 60; no retry by itself.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.responder.requestCount() == 1; }));
    w.clock.advance(SntpClient::kDefaultTimeout);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->hasError(); }));
    EXPECT_EQ(card->area(), Area::error);
    EXPECT_TRUE(refreshButton(*card)->isEnabled());
    EXPECT_EQ(card->footerSeconds(), 60);
    w.clock.advance(10s);
    // A count that should not grow proves little while a request may still be on its way, so
    // events are settled until the responder has nothing unread.
    ASSERT_TRUE(test_support::settleUntil([&] { return !w.responder.hasUnread(); }));
    EXPECT_EQ(w.responder.requestCount(), 1);
    // The error view's retry: a code with its seconds and share.
    w.responder.setSilent(false);
    card->findChild<QAbstractButton*>("qrErrorRefresh")->click();
    ASSERT_TRUE(hasToken(*card));
    EXPECT_EQ(card->area(), Area::code);
    EXPECT_EQ(card->footerSeconds(), 60);
    w.clock.advance(1s);
    // The two escapes are the left-to-right isolate and its closing mark, which keep the number
    // and its unit in order inside right-to-left text.
    EXPECT_EQ(footer(*card), QStringLiteral("\u206659s\u2069"));
    EXPECT_NEAR(card->barFraction(), 59.0 / 60, 1e-9);
    EXPECT_TRUE(refreshButton(*card)->isEnabled());
    // A press while a request runs asks nothing more.
    w.responder.setSilent(true);
    card->refresh();
    EXPECT_FALSE(refreshButton(*card)->isEnabled());
    EXPECT_EQ(card->area(), Area::code);  // the fresh code stays while renewing
    // The button is disabled by now, and Qt ignores click() on a disabled button. The count
    // therefore ends at 3: the first request, the error view's retry and the refresh() above.
    refreshButton(*card)->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.responder.requestCount() == 3; }));
    ASSERT_TRUE(test_support::settleUntil([&] { return !w.responder.hasUnread(); }));
    EXPECT_EQ(w.responder.requestCount(), 3);
    // The renewal fails (the device clock was moved, so no stand-in): the error view over the kept token.
    w.clock.setNow(w.clock.now().addSecs(600));
    w.clock.advance(SntpClient::kDefaultTimeout);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->hasError(); }));
    EXPECT_TRUE(card->hasToken());
    // The countdown ran on during the failed renewal: 59 s were left before it, and the timeout's
    // wait brings that to 54. The 600 s jump of the device clock does not show in it.
    EXPECT_EQ(card->footerSeconds(), 54);
}

TEST_F(AttendanceQrCardTest, ADeviceClockAnHourOffChangesNothing) {
    for (const int hours : {-1, 1}) {
        // Each offset gets a new world, so its request count starts from zero.
        QrWorld skewed;
        skewed.clock.setNow(skewed.clock.now().addSecs(hours * 3600));
        AttendanceQrCard card(skewed.service, skewed.clock);
        ASSERT_TRUE(test_support::waitUntil([&] { return card.hasToken(); })) << hours;
        skewed.clock.advance(1s);
        EXPECT_EQ(card.footerSeconds(), 59) << hours;
        // 1 + 53 = 54 s of age leaves 6 s on the footer and is still one second short of the
        // renewal.
        skewed.clock.advance(53s);
        ASSERT_TRUE(test_support::settleUntil([&] { return !skewed.responder.hasUnread(); }));
        EXPECT_EQ(skewed.responder.requestCount(), 1) << hours;
        EXPECT_EQ(card.footerSeconds(), 6);
        skewed.clock.advance(1s);  // 55 s on the monotonic clock
        ASSERT_TRUE(test_support::waitUntil([&] { return skewed.responder.requestCount() == 2; })) << hours;
        // The second request has only been received at this point; the footer returns to 60 once
        // its answer has replaced the token.
        ASSERT_TRUE(test_support::waitUntil([&] { return !card.isRefreshing(); }));
        EXPECT_EQ(card.footerSeconds(), 60);
    }
}

TEST_F(AttendanceQrCardTest, PastSixtySecondsNoOldCodeIsDrawn) {
    auto card = make();
    ASSERT_TRUE(hasToken(*card));
    w.responder.setSilent(true);
    w.clock.advance(55s);
    ASSERT_TRUE(card->isRefreshing());
    w.clock.setNow(w.clock.now().addSecs(-600));  // no stand-in either
    // 55 + 4.9 = 59.9 s, so the code may still be drawn. The next step makes it 60.1 s, past both
    // the code's life and the timeout of the renewal begun at 55 s.
    w.clock.advance(4900ms);
    EXPECT_EQ(card->area(), Area::code);
    w.clock.advance(200ms);  // past 60 s; the renewal times out
    ASSERT_TRUE(test_support::waitUntil([&] { return card->hasError(); }));
    EXPECT_EQ(card->area(), Area::error);
    EXPECT_EQ(card->footerSeconds(), 0);
    // It tries again at the next tick; while that runs the indicator shows, not the old code.
    w.clock.advance(1s);
    // Unlike a failed first request, which waits for a press, a failed renewal is repeated without
    // one.
    EXPECT_TRUE(card->isRefreshing());
    EXPECT_EQ(card->area(), Area::progress);
}

TEST_F(AttendanceQrCardTest, ARebindDropsTheCodeAndTheNextNamesTheNewLocation) {
    auto card = make();
    ASSERT_TRUE(hasToken(*card));
    EXPECT_EQ(card->tokenLocation(), 42);
    w.bind(43);
    card->sessionChanged();
    // Checked without waiting: the old location's code must be gone as soon as sessionChanged()
    // returns, not when the new one arrives.
    EXPECT_FALSE(card->hasToken());
    EXPECT_EQ(card->area(), Area::progress);
    ASSERT_TRUE(hasToken(*card));
    EXPECT_EQ(card->tokenLocation(), 43);
    // Unbound: the error view at once.
    w.bind(std::nullopt);
    card->sessionChanged();
    EXPECT_FALSE(card->hasToken());
    EXPECT_EQ(card->area(), Area::error);
}

TEST_F(AttendanceQrCardTest, AnOpenShiftTurnsTheCardRedWithTheEndPrompt) {
    auto card = make();
    EXPECT_EQ(card->headerText(), "READY");
    EXPECT_EQ(card->promptText(), "Scan the QR code to register Your attendance");
    EXPECT_EQ(card->accent(), QColor::fromRgba(0xFF067A53));
    EmpAttendanceHist month;
    // No end is set on this attendance, which is what makes the shift open.
    FixedAttendance open;
    open.start = w.clock.now().toString(Qt::ISODate);
    open.status = QStringLiteral("attended");
    DayRecord today;
    today.status = QStringLiteral("complete");
    FixedAttendanceRecord record;
    record.attendance = open;
    record.date = w.clock.now().toLocalTime().date().startOfDay();
    today.attendanceRecords.append(record);
    // The key is the local date, since the UTC date can differ from it around midnight.
    month.attendanceRecords.insert(w.clock.now().toLocalTime().date().toString(Qt::ISODate), today);
    card->setHistory(month);
    EXPECT_EQ(card->headerText(), QStringLiteral("ACTIVE · Attended"));
    EXPECT_EQ(card->promptText(), "Scan the QR code to end Your attendance");
    EXPECT_EQ(card->accent(), QColor::fromRgba(0xFFCC2233));
    // No child names or tips the token.
    ASSERT_TRUE(hasToken(*card));
    // The check goes by length: short fixed texts such as the frame's 18-character name pass,
    // while anything over 40 characters counts as a leak. The token has to be there first, or the
    // loop would have nothing to find.
    for (const QWidget* child : card->findChildren<QWidget*>()) {
        EXPECT_FALSE(child->toolTip().size() > 40);
        EXPECT_FALSE(child->accessibleName().size() > 40);
    }
    EXPECT_EQ(card->findChild<QWidget*>("qrCanvasFrame")->accessibleName(), "Attendance QR code");
}

}  // namespace
