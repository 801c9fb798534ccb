/*
 * Runs the history and active attendance panels on a real bloc that talks to a loopback server,
 * and checks what they show, when they ask for another page and how they report failures. A test
 * sets the server's answers first, then builds a panel and shows its window, and waits for the
 * panel, its model or the bloc's state to change. Both lists are asked for on the same path, so
 * handlers and request counts cover the two together. The last test needs no server and checks the
 * cards' static text and colour functions directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include "features/attendance/attendance_world.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/location/attendance_record_cards.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "features/attendance/view/widgets/location/location_attendance_panel.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"

using namespace attendance_test;

namespace {

// Ids run from `from` to from + count - 1, and each id also gives the check-in minute, so id 5
// starts at 08:05. Without `ended` the end is an empty string, which makes the person present.
QList<QJsonObject> people(int from, int count, bool ended = false) {
    QList<QJsonObject> list;
    for (int i = from; i < from + count; ++i)
        list.append(recordJson(i, QStringLiteral("2026-03-15T08:%1:00Z").arg(i % 60, 2, 10, QLatin1Char('0')),
                               ended ? QStringLiteral("2026-03-15T12:00:00Z") : QString(), "on time"));
    return list;
}

// Serves the list by page number (1 for a first page) and list (today or the history).
LoopbackHttpServer::Handler pages(std::function<QByteArray(int page, bool today)> page) {
    return [page](const LoopbackHttpServer::Request& r) {
        // The query is read from the URL or, when that has none, from the "query" field of the
        // posted body.
        const QString query = r.query.isEmpty() ? parse(r.body).value("query").toString() : r.query;
        // A leading "?" has to go, as QUrlQuery would otherwise take it as part of the first key.
        // A query without a page gives 0 from toInt(), which max turns into page 1.
        const int number = std::max(1, QUrlQuery(query.startsWith(u'?') ? query.mid(1) : query).queryItemValue("page").toInt());
        return answer(200, page(number, query.contains("today=1")));
    };
}

QString nextUrl(int page) { return tenantUrl(Env::AttendanceHist() + QStringLiteral("?page=%1").arg(page)); }

int toastsIn(const QWidget& window) { return int(window.findChildren<ToastOverlay*>().size()); }

class LocationPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { w.start(); }
    // Collects the queries sent so far for either list, so its size serves as a request counter.
    QStringList queries() const {
        QStringList found;
        for (const auto& r : w.requestsTo(AttendanceWorld::kHistoryPath)) found << parse(r.body).value("query").toString();
        return found;
    }
    AttendanceWorld w;
};

TEST_F(LocationPanelsTest, EmptyFirstPagesShowTheirTextsAndNoPlaceholder) {
    // One handler feeds both panels with an empty page that has no next link.
    w.world.server.on("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({})));
    QWidget window;
    window.resize(1300, 800);
    auto* history = new AttendanceHistoryWidget(*w.bloc, w.clock, &window);
    auto* active = new ActiveAttendanceWidget(*w.bloc, w.clock, &window);
    history->setGeometry(0, 0, 900, 800);
    active->setGeometry(900, 0, 400, 800);
    // Nothing has been loaded yet, so neither the list nor the empty text may show.
    EXPECT_EQ(history->shows(), LocationAttendancePanel::Shows::placeholder);
    window.show();
    ASSERT_TRUE(test_support::waitUntil([&] {
        return active->shows() == LocationAttendancePanel::Shows::empty && history->shows() == LocationAttendancePanel::Shows::empty;
    }));
    EXPECT_EQ(active->findChild<KitText*>("activeAttendanceEmpty")->text(), "No Active Attendees");
    EXPECT_EQ(history->findChild<KitText*>("attendanceHistoryEmpty")->text(), "No Attendance History");
}

TEST_F(LocationPanelsTest, TheTrailingRowStandsWhilePagesRemainAndThePresentComeFirst) {
    // The server sends the ended people (1 to 3) ahead of the present ones (4 and 5), so finding
    // id 4 first below shows that the model reordered them.
    QList<QJsonObject> first = people(1, 3, true) + people(4, 2);
    w.world.server.setFallback(pages([&](int page, bool) {
        return page == 1 ? listPage(first, nextUrl(2)) : listPage(people(6, 2, true));
    }));
    QWidget window;
    auto* active = new ActiveAttendanceWidget(*w.bloc, w.clock, &window);
    active->resize(400, 300);
    // The low window matters: a first page that fits makes the panel ask for the next one by
    // itself, and the count would then run past 5.
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return active->model()->records().size() == 5; }));
    const AttendanceRecordsModel* model = active->model();
    EXPECT_TRUE(model->hasTrailing());
    // Five records and the trailing row, which is there because page 1 came with a next link.
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_FALSE(model->records()[0].end);
    EXPECT_FALSE(model->records()[1].end);
    EXPECT_TRUE(model->records()[2].end);
    EXPECT_EQ(model->records()[0].userId, 4);
    // The next (last) page: no trailing row.
    w.bloc->add(AttendanceGetActive{});
    // 5 + 2 = 7 records; page 2 carries no next link, so the trailing row goes.
    ASSERT_TRUE(test_support::waitUntil([&] { return model->records().size() == 7; }));
    EXPECT_FALSE(model->hasTrailing());
}

TEST_F(LocationPanelsTest, ScrollsNearTheEndAskOncePerDelayAndAFittingFirstPageAsksOnce) {
    // Ten a page: page 1 and 2 lead on, page 3 is the last; the history is empty.
    w.world.server.setFallback(pages([](int page, bool today) {
        if (!today) return listPage({});
        // Page 2 holds ids 11 to 20 and page 3 ids 21 to 30; only the first two pages carry a next
        // link.
        return listPage(people(1 + 10 * (page - 1), 10), page < 3 ? nextUrl(page + 1) : QString());
    }));
    QWidget window;
    auto* active = new ActiveAttendanceWidget(*w.bloc, w.clock, &window);
    active->resize(400, 1100);  // ten rows fit, twenty do not
    window.resize(400, 1100);
    window.show();
    // The first page fits: the panel asks for page 2 once by itself.
    ASSERT_TRUE(test_support::waitUntil([&] { return queries().size() >= 2; }));
    // Settling gives an unwanted further request the chance to arrive before the count is checked.
    w.settle();
    EXPECT_EQ(queries().size(), 2);
    ASSERT_TRUE(test_support::waitUntil([&] { return active->model()->records().size() == 20; }));
    w.settle();
    EXPECT_EQ(queries().size(), 2);  // twenty rows scroll: no third page by itself

    // A shorter window: the list scrolls; two scrolls within 500 ms ask once.
    active->resize(400, 500);
    window.resize(400, 500);
    // The new size has to be laid out before the scroll bar's maximum is read.
    QApplication::processEvents();
    QScrollBar* bar = active->list()->verticalScrollBar();
    // With no range to scroll, setValue() would change nothing and the paging would never be
    // triggered.
    ASSERT_GT(bar->maximum(), 0);
    const int before = int(queries().size());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(active->paging()->isPending());
    // The second scroll has to land on another value, because a scroll bar reports no change when
    // set to the value it already has.
    bar->setValue(bar->maximum() - 100);
    // At 499 ms nothing may have been asked; one more millisecond completes the 500 and sends a
    // single request for both scrolls.
    w.clock.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(int(queries().size()), before);
    w.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test_support::waitUntil([&] { return int(queries().size()) == before + 1; }));
    w.settle();
    EXPECT_EQ(int(queries().size()), before + 1);
}

TEST_F(LocationPanelsTest, AFailedFirstPageShowsTheErrorStateAndALaterFailureAToastOncePerError) {
    // The message comes in both languages; the panel is expected to show the English one.
    w.world.server.on("POST", AttendanceWorld::kHistoryPath,
                      answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "Closed"}, {"ar", "مغلق"}}}})));
    QWidget window;
    window.resize(800, 600);
    auto* history = new AttendanceHistoryWidget(*w.bloc, w.clock, &window);
    history->resize(800, 600);
    window.show();
    // Nothing loaded: the kit's error state with the server's text and a retry, not the empty
    // history and a toast.
    ASSERT_TRUE(test_support::waitUntil([&] { return history->shows() == LocationAttendancePanel::Shows::error; }));
    EXPECT_EQ(history->errorState()->messageText()->text(), "Closed");
    ASSERT_NE(history->errorState()->retryLink(), nullptr);
    EXPECT_EQ(history->toastsShown(), 0);
    const int asked = int(queries().size());
    QTest::mouseClick(history->errorState()->retryLink(), Qt::LeftButton, {}, history->errorState()->retryLink()->rect().center());
    // The count grows when the server receives the request, which is before the bloc has its
    // answer, so the error state is awaited as well.
    ASSERT_TRUE(test_support::waitUntil([&] { return int(queries().size()) == asked + 1 && errorOf(w.bloc->state().historyState); }));
    EXPECT_EQ(history->shows(), LocationAttendancePanel::Shows::error);
    EXPECT_EQ(history->toastsShown(), 0);

    // With records on screen a failed further page keeps them and says so once per new error.
    w.world.server.on("POST", AttendanceWorld::kHistoryPath, answer(200, listPage(people(1, 30, true), nextUrl(2))));  // more than fit: no page asked by itself
    QTest::mouseClick(history->errorState()->retryLink(), Qt::LeftButton, {}, history->errorState()->retryLink()->rect().center());
    ASSERT_TRUE(test_support::waitUntil([&] { return history->shows() == LocationAttendancePanel::Shows::list; }));
    // The handler is replaced only after the records are on screen, so that the next request fails
    // over a filled list.
    w.world.server.on("POST", AttendanceWorld::kHistoryPath,
                      answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "Closed"}, {"ar", "مغلق"}}}})));
    w.bloc->add(AttendanceGetHistory{});
    ASSERT_TRUE(test_support::waitUntil([&] { return history->toastsShown() == 1; }));
    EXPECT_EQ(history->shows(), LocationAttendancePanel::Shows::list);
    // Another part's change publishes a new state: no second toast for the same error.
    w.bloc->add(AttendanceGetActive{});
    // The server still answers 422, so the active list fails too. Its error shows that the new
    // state has been published, and only then does an unchanged toast count mean anything.
    ASSERT_TRUE(test_support::waitUntil([&] { return errorOf(w.bloc->state().activeState) != nullptr; }));
    EXPECT_EQ(history->toastsShown(), 1);
    // Asking again fails again: a new error, a new toast.
    w.bloc->add(AttendanceGetHistory{});
    ASSERT_TRUE(test_support::waitUntil([&] { return history->toastsShown() == 2; }));
    // toastsShown() is a running total, while this counts the overlays in the window now. One is
    // enough here, whether or not the first is still up.
    EXPECT_GE(toastsIn(window), 1);
    EXPECT_EQ(history->shows(), LocationAttendancePanel::Shows::list);
}

// A history card in a three-column grid writes the whole check-in day, a long Arabic month too;
// the working hours keep their room beside it.
TEST_F(LocationPanelsTest, HistoryCardsWriteTheWholeDayInBothLanguages) {
    // Check-ins at 09:11, 09:12 and 09:13; the first has no end, so a card without a check-out is
    // painted too.
    QList<QJsonObject> records;
    for (int i = 1; i <= 3; ++i)
        records << recordJson(i, QStringLiteral("2026-12-28T09:1%1:00Z").arg(i), i == 1 ? QString() : QStringLiteral("2026-12-28T17:00:00Z"),
                              "late");
    w.world.server.on("POST", AttendanceWorld::kHistoryPath, answer(200, listPage(records)));
    for (const GalleryCase& c : {GalleryCase{true, "ar"}, GalleryCase{false, "en"}}) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        // The history beside the active list, as in a 1400 wide window: three columns of cards.
        auto* row = new QWidget(&themed.scope());
        auto* history = new AttendanceHistoryWidget(*w.bloc, w.clock, row);
        // The panel alone is 720 wide, a width between two that give two columns in
        // getCrossAxisCount, yet three are expected below: the count goes by the window's 1400.
        history->setFixedWidth(720);
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(history);
        layout->addStretch();
        themed.scope().setChild(row);
        themed.window().resize(1400, 700);
        themed.window().show();
        w.bloc->add(AttendanceGetHistory{});
        ASSERT_TRUE(test_support::waitUntil([&] { return history->shows() == LocationAttendancePanel::Shows::list; }));
        auto* view = history->findChild<QListView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            // This paint device collects the strings drawn on it, so the test sees the text after
            // the delegate has shortened it, not the model's full text.
            test_support::PaintedTexts device(view->viewport()->size());
            QPainter painter(&device);
            // The delegate is called outside the view's own painting, so the option the view would
            // normally fill is set up by hand, with the card's real rectangle and the layout
            // direction.
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = view->visualRect(index);
            option.widget = view;
            option.direction = view->layoutDirection();
            view->itemDelegate()->paint(&painter, option, index);
            painter.end();
            const QString all = device.texts().join(QLatin1Char('|'));
            // 0x2026 is the code of the ellipsis character and has nothing to do with the year.
            // Finding it would mean that some text was cut off.
            EXPECT_FALSE(all.contains(QChar(0x2026))) << c.language << " " << all.toStdString();
            // Here 2026 is the year of the check-in, expected in Western digits in the Arabic card
            // as well.
            EXPECT_TRUE(all.contains(QStringLiteral("2026"))) << c.language << " " << all.toStdString();
        }
        ASSERT_EQ(history->columns(), 3);
        // The scope lets go of the widget before it is deleted. `row` is the widget again here;
        // the loop above hid it behind its own row number.
        themed.scope().setChild(nullptr);
        delete row;
    }
}

TEST(AttendanceRecordCardsTest, StatusColumnsAndTimes) {
    EXPECT_EQ(AttendanceHistoryWidget::getCrossAxisCount(1300), 3);
    EXPECT_EQ(AttendanceHistoryWidget::getCrossAxisCount(1920), 3);
    EXPECT_EQ(AttendanceHistoryWidget::getCrossAxisCount(1100), 2);
    EXPECT_EQ(AttendanceHistoryWidget::getCrossAxisCount(700), 2);
    AttendanceRecordEntity r;
    r.start = QDateTime(QDate(2026, 3, 5), QTime(8, 5), Qt::UTC);
    r.status = QStringLiteral("late");
    EXPECT_EQ(AttendanceHistoryCard::statusLabel(r, false), "Late");
    EXPECT_EQ(AttendanceHistoryCard::statusColor(r), QColor::fromRgba(0xFFFFC107));
    // Only the exact text "late" counts as late. Anything else reads as on time, including an
    // empty status and "Late" with a capital.
    for (const char* other : {"on time", "attended", "", "Late"}) {
        r.status = QString::fromLatin1(other);
        EXPECT_EQ(AttendanceHistoryCard::statusLabel(r, true), "في الوقت") << other;
        EXPECT_EQ(AttendanceHistoryCard::statusColor(r), QColor::fromRgba(0xFF009688)) << other;
    }
    // Both the date line and the times are the local time of the instant.
    const QDateTime local = r.start.toLocalTime();
    EXPECT_EQ(AttendanceHistoryCard::checkInText(r, false), attendance_time::formatClockPadded(local, false));
    EXPECT_TRUE(AttendanceHistoryCard::dateText(r, QLocale(QLocale::English)).endsWith(attendance_time::formatClock(local, false)));
    EXPECT_EQ(AttendanceHistoryCard::checkOutText(r, false), "--");
    // Without a time spec this is already local time, so 16:30 gives 04:30 PM in every time zone.
    r.end = QDateTime(QDate(2026, 3, 5), QTime(16, 30));
    EXPECT_EQ(AttendanceHistoryCard::checkOutText(r, false), "04:30 PM");
    // Arabic changes only the day-half mark; the digits stay Western.
    EXPECT_EQ(AttendanceHistoryCard::checkOutText(r, true), "04:30 م");
    EXPECT_EQ(ActiveAttendanceCard::chipText(r, false), "ENDED");
    // The chip depends on whether there is an end: clearing it turns the record from ended to
    // active.
    r.end.reset();
    EXPECT_EQ(ActiveAttendanceCard::chipText(r, true), "نشط");
}

}  // namespace
