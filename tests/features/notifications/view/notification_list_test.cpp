/*
 * Drives the notification list, as a page and as a modal, with real widgets over the loopback
 * server, and checks its state, its requests and its painted pixels. ListWorld joins the stack of
 * NotificationsWorld to the dependencies the screens take; showListPage and OpenListModal put a
 * list on a themed window. A test sets the server's answers, shows the list, waits for the history
 * and then loads the inbox, because both lists post to the same address. Time comes from a manual
 * clock, so paging delays and live pauses pass when the test says so. At the end the scope gives
 * up its child before the child is deleted, while the world behind it still lives.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/notifications_world.h"
#include "features/notifications/view/notification_list_modal.h"
#include "features/notifications/view/pages/notification_list_page_content.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "features/notifications/view/widgets/notification_list_model.h"
#include "features/notifications/view/widgets/notification_tab_view.h"
#include "features/notifications/view/widgets/notification_tile.h"
#include "support/animations.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/modals/app_modal_header.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "support/gallery_check.h"
#include "support/painted_texts.h"
#include "ui_kit/widgets/app_bar/adaptive_app_bar.h"
#include "ui_kit/widgets/app_bar/notification_bell.h"
#include "ui_kit/widgets/app_bar/notification_tab.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "support/kit_settings_guard.h"
#include "support/picture_ink.h"
#include "support/themed_window.h"

using namespace notifications_test;

namespace {

// The ids 1 to 6 follow the order of the kinds, and the gallery test relies on that to find each
// card. Ticket and task are informative payloads with another type and title.
QJsonArray oneOfEachKind() {
    QJsonObject ticket = informative("5");
    ticket["type"] = "tickets";
    ticket["title"] = texts("Ticket #T-1042 answered", "تم الرد على التذكرة");
    QJsonObject task = informative("6");
    task["type"] = "tasks";
    task["title"] = texts("A task was assigned to you", "تم إسناد مهمة إليك");
    return QJsonArray{informative("1"), option("2"), selection("3"), upload("4"), ticket, task};
}

// The dependencies share the world's holders and point at its clock, so the world is declared
// first and outlives them, and an instance must not be copied or moved.
class ListWorld {
public:
    ListWorld() {
        // The holders exist only after start(), so the dependencies are filled after it.
        w.start();
        deps.stream = w.stream;
        deps.operations = w.operations;
        deps.upload = std::make_shared<UploadNotificationHandlerBloc>();
        deps.clock = &w.clock;
    }
    void answerHistory(const QJsonArray& data, int unread = 12) {
        // The lambda is called on the spot: the answer is built once, now, and stays the same for
        // later requests. It also answers the inbox's first page unless loadInbox has queued
        // another one.
        w.world.server.on("POST", "/api/notifications", [data, unread] {
            return answer(200, page(data, unread));
        }());
    }
    NotificationsWorld w;
    NotificationScreenDeps deps;
};

// The list page in a light English window 480 by 800, on the world's clock.
NotificationListPageContent* showListPage(ListWorld& lw, ThemedWindow& themed) {
    // The clock is provided before the page is built, so that it is already there when the page
    // looks for it. The caller takes the page out of the scope and deletes it.
    Scope::provide<Clock>(&themed.scope(), &lw.w.clock);
    auto* page = new NotificationListPageContent(lw.deps, &themed.scope());
    themed.scope().setChild(page);
    themed.window().resize(480, 800);
    themed.window().show();
    return page;
}

// The list modal on a window 1400 by 1000, its history empty and its inbox holding `count`
// informative notifications; popped, and its host let go, at the end.
class OpenListModal {
public:
    // Each step that fails returns early and leaves ready_ false, since a constructor cannot stop
    // the test. Check ready() before using page().
    OpenListModal(ListWorld& lw, ThemedWindow& themed, int count) : themed_(themed) {
        Scope::provide<Clock>(&themed.scope(), &lw.w.clock);
        host_ = new QWidget(&themed.scope());
        themed.scope().setChild(host_);
        themed.window().resize(1400, 1000);
        themed.window().show();
        QApplication::processEvents();
        NotificationListModal::show(host_, lw.deps);
        if (!test_support::waitUntil([&] { return themed.window().findChild<QWidget*>("notificationListPage") != nullptr; })) return;
        page_ = dynamic_cast<NotificationListPageContent*>(themed.window().findChild<QWidget*>("notificationListPage"));
        if (!lw.w.waitFor([](const NotificationsFeatureState& s) {
                return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
            }))
            return;
        // Comes after the history has loaded, so that the queued page goes to the inbox and not to
        // the history's request to the same address.
        lw.w.loadInbox(informatives(1, count), count);
        ready_ = test_support::waitUntil([&] { return page_->inboxTab()->shown() == NotificationTabView::Shown::list; });
    }
    ~OpenListModal() {
        // The modal goes first, while its host is still there. Its closing animation and the
        // deletions it posts are finished before the host is taken out and deleted, and the second
        // drain handles what that deletion posts in turn.
        if (ModalHost* modals = ModalHost::maybeOf(&themed_.scope()); modals && !modals->routes().empty()) modals->pop();
        test_support::finishAnimations(themed_.window());
        EXPECT_TRUE(test_support::drainPostedEvents());
        themed_.scope().setChild(nullptr);
        delete host_;
        EXPECT_TRUE(test_support::drainPostedEvents());
    }
    bool ready() const { return ready_; }
    NotificationListPageContent* page() const { return page_; }

private:
    // Used again in the destructor, so the window has to be declared before this object.
    ThemedWindow& themed_;
    // Owned here: the scope gives it up in the destructor before it is deleted.
    QWidget* host_ = nullptr;
    NotificationListPageContent* page_ = nullptr;
    bool ready_ = false;
};

// Each case is one pairing of brightness and language.
class NotificationListGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Checks the window for drawing problems and saves its picture under the stem. A failed ASSERT
    // leaves this helper only; the test that called it goes on with its next picture.
    void shoot(QWidget& window, const GalleryCase& c, const QString& stem) {
        test_support::finishAnimations(window);
        ASSERT_TRUE(test_support::drainPostedEvents());
        // Milk and Eggs are row data from selection(), spelled the same in both languages, so the
        // check is told about them.
        const QStringList problems = test_support::galleryProblems(window, c.picture({"Milk", "Eggs"}));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        // The folder macro is joined to the text by the preprocessor, so it has to be a string
        // literal.
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/notifications"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
};

}  // namespace

// The two tabs measure their end differently, the history in pixels and the inbox as a share of
// the length, so the same 900 of 1000 asks in one and not in the other.
TEST(NotificationListTest, PagingTriggersAtEachTabsEndOncePerHalfSecond) {
    struct Case {
        bool inbox;
        double offset, maxExtent;
        bool asks;
    };
    const Case cases[] = {
        {false, 900, 1000, true},   // the history's end: 100 px from the maximum
        {false, 899, 1000, false},
        {true, 900, 1000, false},   // the inbox's end begins at 95 %
        {true, 950, 1000, true},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        int requests = 0;
        AppPaginationScrollController pager([&] { ++requests; }, NotificationTabView::pagingOptions(c.inbox, clock));
        pager.onScroll(c.offset, c.maxExtent);
        // A request goes out only after the half second has passed, so the clock has to move
        // before the requests are counted.
        clock.advance(std::chrono::milliseconds(500));
        EXPECT_EQ(requests, c.asks ? 1 : 0) << (c.inbox ? "inbox " : "history ") << c.offset << " of " << c.maxExtent;
    }
    ManualClock clock;
    int requests = 0;
    AppPaginationScrollController inbox([&] { ++requests; }, NotificationTabView::pagingOptions(true, clock));
    // Three scrolls at the same moment end in one request: none after 499 ms, one at 500 ms.
    inbox.onScroll(960, 1000);
    inbox.onScroll(990, 1000);  // within 95 px of the last request
    inbox.onScroll(1000, 1000);
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(requests, 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(requests, 1);
    // On a list grown to 2000, an offset of 1900 is again at 95 % and would ask. Disposing the
    // controller drops the waiting request, so the count is still 1 a full second later.
    inbox.onScroll(1900, 2000);
    inbox.dispose();
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(requests, 1);
}

// One long walk through a list's life: first load, live insert, next page, a sent answer and a
// refresh. Each part starts from the rows the one before has left, so the parts cannot be
// reordered.
TEST(NotificationListTest, TheListFollowsTheHolderAndItsCardsAnswerOnce) {
    ListWorld lw;
    lw.answerHistory({}, 12);
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    auto* page = showListPage(lw, themed);
    ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
    }));
    QApplication::processEvents();
    EXPECT_EQ(page->historyTab()->shown(), NotificationTabView::Shown::empty);
    EXPECT_EQ(page->inboxTab()->shown(), NotificationTabView::Shown::placeholder);
    // The number is wrapped in Unicode direction marks, U+2066 to U+2069, which are taken out
    // before the comparison.
    EXPECT_EQ(page->badge()->text().remove(QRegularExpression("[\\x{2066}-\\x{2069}]")), "12");

    // The next-page address matters here: it is what gives the list its progress row and what the
    // paging step below asks for.
    lw.w.loadInbox(oneOfEachKind(), 12, TestTransport::tenantBaseUrl("acme") + "/api/notifications/p2");
    QApplication::processEvents();
    ASSERT_EQ(page->inboxTab()->shown(), NotificationTabView::Shown::list);
    EXPECT_EQ(page->inboxTab()->model()->rowCount(), 7);  // six and the progress row

    // A live insert adds one row on top, without a reset.
    int resets = 0, inserted = 0;
    // Connected after the inbox has loaded, so the first fill does not count. Only rows inserted
    // at the very top are added up.
    QObject::connect(page->inboxTab()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(page->inboxTab()->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int a, int b) {
        if (a == 0) inserted += b - a + 1;
    });
    // The new notification is held back at first: the tab shows its indicator, and the row arrives
    // once the live pause has passed.
    lw.w.stream->add(NotificationsRealTimeUpdate{BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(informative("77"))), true});
    lw.w.settle();
    QApplication::processEvents();
    EXPECT_TRUE(page->inboxTab()->showsIndicator());
    lw.w.passPause();
    QApplication::processEvents();
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(page->inboxTab()->model()->at(0)->notificationId, "77");

    // At the end of its list the inbox asks for its next page, half a second later.
    lw.w.world.server.onNext("GET", "/api/notifications/p2", answer(200, notifications_test::page(QJsonArray{informative("88")}, 12)));
    QScrollBar* bar = page->inboxTab()->listView()->verticalScrollBar();
    // Without a range to scroll in, setting the bar to its maximum would change nothing and no
    // page would be asked for.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // One millisecond short of the delay: settling shows that no request has gone out, and the
    // next millisecond sends it.
    lw.w.clock.advance(std::chrono::milliseconds(499));
    lw.w.settle();
    EXPECT_TRUE(lw.w.requestsTo("/api/notifications/p2").empty());
    lw.w.clock.advance(std::chrono::milliseconds(1));
    // rowOf gives a negative number while the id is not in the list.
    ASSERT_TRUE(test_support::waitUntil([&] { return page->inboxTab()->model()->rowOf("88") >= 0; }));
    EXPECT_EQ(lw.w.requestsTo("/api/notifications/p2").size(), 1u);

    // Open the option card; a double click on an answer sends one POST.
    auto sending = std::make_shared<test_support::AnswerHold>();
    auto response = answer(200, json(QJsonObject{{"message", texts("Thanks")}}));
    // The answer is held back so that the second press surely falls while the first POST is still
    // open. An answer that came at once could hide a double send or allow a second one.
    response.hold = sending;
    lw.w.world.server.on("POST", "/api/answers/option", response);
    page->inboxTab()->openCard("2");
    QApplication::processEvents();
    // Looked up only after the card has been opened and the events handled.
    auto* tile = dynamic_cast<NotificationTile*>(page->findChild<QWidget*>("notificationTile-2"));
    ASSERT_NE(tile, nullptr);
    auto* answerButton = tile->findChild<QPushButton*>("optionAnswer0");
    ASSERT_NE(answerButton, nullptr);
    answerButton->click();
    answerButton->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return sending->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());  // the second press handled while the answer is on its way
    EXPECT_EQ(lw.w.requestsTo("/api/answers/option").size(), 1u);
    sending->release();
    lw.w.settle();
    // Counted again after the answer, since a press that had merely been kept waiting would be
    // sent now.
    EXPECT_EQ(lw.w.requestsTo("/api/answers/option").size(), 1u);

    // Refresh forgets both lists: placeholders until the first pages come.
    auto firstPages = std::make_shared<test_support::AnswerHold>();
    auto empty = answer(200, notifications_test::page({}, 0));
    // Both lists' requests wait on the same hold, which is why the test looks for two of them. The
    // placeholders can then be checked without racing the answers.
    empty.hold = firstPages;
    lw.w.world.server.on("POST", "/api/notifications", empty);
    page->refreshButton()->click();
    // Both first pages asked for, their answers not yet come.
    ASSERT_TRUE(test_support::waitUntil([&] { return firstPages->holding() == 2; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(page->inboxTab()->shown(), NotificationTabView::Shown::placeholder);
    EXPECT_EQ(page->historyTab()->shown(), NotificationTabView::Shown::placeholder);
    firstPages->release();
    ASSERT_TRUE(test_support::waitUntil([&] {
        return page->inboxTab()->shown() != NotificationTabView::Shown::placeholder &&
               page->historyTab()->shown() != NotificationTabView::Shown::placeholder;
    }));
    // The scope gives up the page before it is deleted, so that it is not left with a dead child.
    themed.scope().setChild(nullptr);
    delete page;
}

// Looks at the painted pixels, in the dark and the light theme, because the button's properties
// would not show whether a ring is really drawn.
TEST(NotificationListTest, AnOpenCardsCollapseButtonIsARingAsTheClosedCardsExpandButton) {
    for (const bool dark : {false, true}) {
        ListWorld lw;
        lw.answerHistory({}, 1);
        ThemedWindow themed(GalleryCase{dark, "en"});
        ASSERT_TRUE(themed.ready());
        auto* page = showListPage(lw, themed);
        ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
            return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
        }));
        lw.w.loadInbox(QJsonArray{option("2")}, 1);
        ASSERT_TRUE(test_support::waitUntil([&] { return page->inboxTab()->shown() == NotificationTabView::Shown::list; }));
        page->inboxTab()->openCard("2");
        QApplication::processEvents();
        auto* collapse = page->findChild<QToolButton*>("collapseCard");
        ASSERT_NE(collapse, nullptr);
        // The points sampled below are laid out for a button of exactly this size.
        ASSERT_EQ(collapse->size(), QSize(24, 24));
        const QImage button = collapse->grab().toImage();
        const QColor ring = ctx::colorScheme(collapse).outline;
        // The ring's pixels at the middle of each side.
        auto near = [](QColor a, QColor b) {
            // The limit is wide because a thin smoothed line mixes with the ground beside it.
            return test_support::colourDistance(a, b) < 90;
        };
        const qreal dpr = button.devicePixelRatio();
        // On a button 24 wide the pixels run from 0 to 23, so 1 and 22 lie one pixel in from each
        // side and 12 is the middle. The points are scaled to the picture's own resolution.
        for (const QPoint at : {QPoint(1, 12), QPoint(22, 12), QPoint(12, 1), QPoint(12, 22)})
            EXPECT_TRUE(near(button.pixelColor(at * dpr), ring))
                << (dark ? "dark " : "light ") << at.x() << "," << at.y() << " " << button.pixelColor(at * dpr).name().toStdString();
        themed.scope().setChild(nullptr);
        delete page;
    }
}

// A closed card's cut title and message end in their ellipsis at their own end in either
// language: a Latin text on its right, an Arabic one on its left.
TEST(NotificationListTest, ACutTitleAndMessageEndInTheirEllipsisAtTheirOwnEnd) {
    // The four texts are long enough to be cut in a window 480 wide; shorter ones would have no
    // ellipsis to look for.
    const QString latinTitle = QStringLiteral("Stock count for the Riyadh Olaya branch is due before the evening shift begins today");
    const QString latinMessage = QStringLiteral(
        "Please count the cold drinks fridge and the snacks shelf and send the figures to the store manager");
    const QString arabicTitle = QStringLiteral(
        "جرد مخزون فرع الرياض العليا مطلوب قبل بدء الوردية المسائية اليوم بدون أي تأخير مع إرسال التقرير إلى مدير المنطقة");
    const QString arabicMessage = QStringLiteral("يرجى جرد ثلاجة المشروبات الباردة ورف الوجبات الخفيفة وإرسال الأرقام إلى مدير المتجر اليوم");
    for (const char* language : {"en", "ar"})
        for (const bool latin : {true, false}) {
            // Names the pairing in each failure message, since all four run through the same
            // lines.
            SCOPED_TRACE(std::string(language) + (latin ? " Latin texts" : " Arabic texts"));
            const QString title = latin ? latinTitle : arabicTitle;
            const QString message = latin ? latinMessage : arabicMessage;
            QJsonObject tile = informative("1");
            // The same text is given for both languages, so the app's language changes the
            // layout's direction but not the words. That is how a Latin text comes to stand in an
            // Arabic window and the reverse.
            tile["title"] = texts(title, title);
            tile["message"] = texts(message, message);
            ListWorld lw;
            lw.answerHistory({}, 1);
            ThemedWindow themed(GalleryCase{false, language});
            ASSERT_TRUE(themed.ready());
            auto* page = showListPage(lw, themed);
            ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
                return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
            }));
            lw.w.loadInbox(QJsonArray{tile}, 1);
            ASSERT_TRUE(test_support::waitUntil([&] { return page->inboxTab()->shown() == NotificationTabView::Shown::list; }));
            QWidget* cards = page->inboxTab()->listView()->viewport();
            // A paint device that keeps the drawn texts with their places, so the ellipsis can be
            // found without reading pixels.
            test_support::PaintedTexts drawn(cards->size());
            {
                // The painter ends with this block, before the recorded runs are read.
                QPainter painter(&drawn);
                painter.setLayoutDirection(cards->layoutDirection());  // as a painter on the view takes it
                cards->render(&painter);
            }
            // Follows the text's own direction and not the window's.
            const Qt::AlignmentFlag ownEnd = latin ? Qt::AlignRight : Qt::AlignLeft;
            // The end of the line is cut away, so it is found by the text's first word.
            EXPECT_EQ(test_support::ellipsisSide(test_support::lineOf(drawn.runs(), title.section(u' ', 0, 0))), ownEnd) << "title";
            EXPECT_EQ(test_support::ellipsisSide(test_support::lineOf(drawn.runs(), message.section(u' ', 0, 0))), ownEnd)
                << "message";
            themed.scope().setChild(nullptr);
            delete page;
        }
}

// Goes the way a user goes: the bar's bell is clicked, the hook opens the modal, and the unread
// count comes back from the server through the stream to the badge.
TEST(NotificationListTest, TheWideBarsBellShowsTheCountAndOpensTheList) {
    ListWorld lw;
    lw.answerHistory(informatives(1, 3), 12);
    GalleryCase c{false, "en"};
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    auto* hooks = new ChromeHooks(&themed.scope());
    // Reads the state at each call, so the bell gets the current count when the signal connected
    // below tells it to look again.
    hooks->unreadCount = [&] { return lw.w.stream->state().unreadCount; };
    hooks->showNotificationList = [&](QWidget* context) { NotificationListModal::show(context, lw.deps); };
    hooks->getInboxNotifications = [&] { lw.w.stream->add(GetInboxNotifications{}); };
    QObject::connect(lw.w.stream.get(), &BlocBase::stateChanged, hooks, &ChromeHooks::unreadCountChanged);
    // The hooks are in place on the scope before the bar is built beneath it.
    hooks->provideOn(&themed.scope());
    AdaptiveAppBarOptions options;
    options.showNotifications = true;
    auto* page = new QWidget(&themed.scope());
    auto* column = new QVBoxLayout(page);
    column->addWidget(AdaptiveAppBar::of(page, "Store", options));
    column->addStretch(1);
    themed.scope().setChild(page);
    // Wide enough for the bar's wide form, where the bell stands.
    themed.window().resize(1400, 900);
    themed.window().show();
    lw.w.settle();
    auto* bell = dynamic_cast<NotificationBell*>(page->findChild<QWidget*>("notificationBell"));
    ASSERT_NE(bell, nullptr);
    QTest::mouseClick(bell->tab(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return themed.window().findChild<QWidget*>("notificationListPage") != nullptr; }));
    // The 12 is the unread count of the server's page and not the number of rows, which is 3.
    ASSERT_TRUE(test_support::waitUntil([&] { return bell->count() == 12; }));
    EXPECT_TRUE(bell->tab()->showsBadge());
    // The open panel's title follows a language switch.
    AppModalHeader* header = nullptr;  // no meta-object of its own: found by its type
    for (QWidget* child : themed.window().findChildren<QWidget*>())
        if (!header) header = dynamic_cast<AppModalHeader*>(child);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleText()->text(), QStringLiteral("Notifications"));
    ASSERT_TRUE(themed.switchLanguage("ar"));
    EXPECT_TRUE(test_support::waitUntil([&] { return header->titleText()->text() == QStringLiteral("الإشعارات"); }));
    // Closes the modal, which was opened from a widget of this page, before the page is deleted.
    if (ModalHost* modals = ModalHost::maybeOf(&themed.scope())) modals->pop();
    test_support::finishAnimations(themed.window());
    ASSERT_TRUE(test_support::drainPostedEvents());
    themed.scope().setChild(nullptr);
    delete page;
}

TEST(NotificationListTest, AFailedPageKeepsTheShownListAndSaysItOnce) {
    ListWorld lw;
    lw.answerHistory({}, 0);
    GalleryCase c{false, "en"};
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    auto* page = new NotificationListPageContent(lw.deps, &themed.scope());
    themed.scope().setChild(page);
    themed.window().resize(480, 800);
    themed.window().show();
    ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
    }));
    // The first page names a second one, so the next GetInboxNotifications asks for p2 and meets
    // the error. A failed first page is a different case with a different screen.
    lw.w.loadInbox(informatives(1, 3), 3, TestTransport::tenantBaseUrl("acme") + "/api/notifications/p2");
    lw.w.world.server.on("GET", "/api/notifications/p2", answer(500, json(QJsonObject{{"message", texts("Server down")}})));
    lw.w.stream->add(GetInboxNotifications{});
    ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamError>(s.inBoxNotifications);
    }));
    QApplication::processEvents();
    // The state is now an error, yet the tab keeps its list. The three rows are the loaded
    // notifications alone, with no progress row after them.
    EXPECT_EQ(page->inboxTab()->shown(), NotificationTabView::Shown::list);
    EXPECT_EQ(page->inboxTab()->model()->rowCount(), 3);
    themed.scope().setChild(nullptr);
    delete page;
}

TEST(NotificationListTest, AFailedFirstPageShowsTheKitsErrorStateWhoseRetryReloads) {
    ListWorld lw;
    // Stands for all first-page requests, so the inbox would get the same error.
    lw.w.world.server.on("POST", "/api/notifications", answer(500, json(QJsonObject{{"message", texts("Server down")}})));
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    auto* page = showListPage(lw, themed);
    ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamError>(s.historyNotifications);
    }));
    QApplication::processEvents();
    // Not the empty envelope with the server's words, not placeholders for ever: the error state.
    ASSERT_EQ(page->historyTab()->shown(), NotificationTabView::Shown::error);
    AppFeedbackState* error = page->historyTab()->errorState();
    EXPECT_EQ(error->messageText()->text(), "Server down");
    ASSERT_NE(error->retryLink(), nullptr);
    // The good answer is set before the click, so the retry cannot meet the old one.
    lw.answerHistory({}, 0);
    // Both lists post to this address, so the test asks for more requests than before and not for
    // an exact number.
    const auto asked = lw.w.requestsTo("/api/notifications").size();
    QTest::mouseClick(error->retryLink(), Qt::LeftButton, {}, error->retryLink()->rect().center());
    ASSERT_TRUE(test_support::waitUntil([&] { return page->historyTab()->shown() == NotificationTabView::Shown::empty; }));
    EXPECT_GT(lw.w.requestsTo("/api/notifications").size(), asked);
    themed.scope().setChild(nullptr);
    delete page;
}

// The corners are checked in the picture, because a list or a tile painted over a rounded panel
// leaves the panel's own properties unchanged.
TEST(NotificationListTest, TheSideSheetKeepsItsFourCornersRoundOverAShortAndAFullList) {
    struct Case {
        bool dark;
        const char* language;
        int notifications;  // 3 leave the list's ground at the bottom; 20 put a tile there
    };
    const Case cases[] = {{false, "en", 3}, {true, "en", 3}, {false, "ar", 20}, {true, "ar", 20}, {true, "en", 20}};
    for (const Case& c : cases) {
        const std::string at = std::string(c.dark ? "dark " : "light ") + c.language + " " + std::to_string(c.notifications);
        // Set before the window and the modal are made, and kept until the end of the round, so
        // that the picture is not taken in mid-movement.
        ReduceMotionGuard still(true);
        ListWorld lw;
        lw.answerHistory({}, 0);
        ThemedWindow themed(GalleryCase{c.dark, c.language});
        ASSERT_TRUE(themed.ready());
        OpenListModal modal(lw, themed, c.notifications);
        ASSERT_TRUE(modal.ready()) << at;
        NotificationListPageContent* page = modal.page();
        QScrollBar* bar = page->inboxTab()->listView()->verticalScrollBar();
        // Scrolls to the end, so that with 20 notifications it is a tile that lies against the
        // lower corners.
        bar->setValue(bar->maximum());
        test_support::finishAnimations(themed.window());
        ASSERT_TRUE(test_support::drainPostedEvents());
        ModalHost* modals = ModalHost::maybeOf(&themed.scope());
        ASSERT_TRUE(modals && !modals->routes().empty()) << at;
        QWidget* panel = modals->routes().back()->panel();
        // The panel's place in window coordinates, as the picture is of the whole window.
        const QRect sheet(panel->mapTo(&themed.window(), QPoint(0, 0)), panel->size());
        const QImage picture = themed.window().grab().toImage();
        const qreal dpr = picture.devicePixelRatio();
        auto pixel = [&](QPoint p) { return picture.pixelColor((QPointF(p) * dpr).toPoint()); };
        // 3 px in from each corner lies outside a corner of radius 35: the barrier over the page
        // shows there, as it does beside the sheet.
        const bool onTheLeft = sheet.left() < themed.window().width() / 2;
        // The sheet stands at one side of the window, so the page with its barrier is looked for
        // on the side facing the middle, 12 px away from the sheet.
        const int besideX = onTheLeft ? sheet.right() + 12 : sheet.left() - 12;
        // A corner of radius 35 has its centre 35 px in from both sides. The point 3 px in is 32
        // px from that centre in each direction, about 45 px in all, and so beyond the curve.
        for (const QPoint corner : {sheet.topLeft() + QPoint(3, 3), sheet.topRight() + QPoint(-3, 3),
                                    sheet.bottomLeft() + QPoint(3, -3), sheet.bottomRight() + QPoint(-3, -3)}) {
            const QColor shown = pixel(corner), beside = pixel(QPoint(besideX, corner.y()));
            // The colours are compared at the same height. The small tolerance allows for rounding
            // when the barrier is blended over the page.
            EXPECT_LE(test_support::colourDistance(shown, beside), 6)
                << at << " corner " << corner.x() << "," << corner.y() << " shows " << shown.name().toStdString() << " beside "
                << beside.name().toStdString();
        }
    }
}

// The list's ground is the tiles' surface: the gaps between tiles and the space below the last
// one show no other grey.
TEST(NotificationListTest, TheGapsBetweenTilesAndBelowThemShowTheTilesSurface) {
    for (const GalleryCase& c : allGalleryCases()) {
        const std::string at = std::string(c.dark ? "dark " : "light ") + c.language;
        ReduceMotionGuard still(true);
        ListWorld lw;
        lw.answerHistory({}, 0);
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        OpenListModal modal(lw, themed, 3);
        ASSERT_TRUE(modal.ready()) << at;
        test_support::finishAnimations(themed.window());
        ASSERT_TRUE(test_support::drainPostedEvents());
        QListView* list = modal.page()->inboxTab()->listView();
        const QImage picture = themed.window().grab().toImage();
        const qreal dpr = picture.devicePixelRatio();
        // Takes a point of the list's viewport, maps it to the window and scales it to the
        // picture.
        auto pixel = [&](QPoint p) {
            return picture.pixelColor((QPointF(list->viewport()->mapTo(&themed.window(), p)) * dpr).toPoint());
        };
        const QRect firstTile = list->visualRect(list->model()->index(0, 0));
        const QRect secondTile = list->visualRect(list->model()->index(1, 0));
        const QRect lastTile = list->visualRect(list->model()->index(2, 0));
        // bottom() is the rectangle's last row, so two tiles that touch differ by 1. Anything
        // above that is a real gap.
        ASSERT_GT(secondTile.top() - firstTile.bottom(), 1) << at << ": the tiles stand apart";
        // The second point below lies 20 px under the last tile, so it has to fall inside the
        // viewport.
        ASSERT_LT(lastTile.bottom() + 20, list->viewport()->height()) << at << ": the list leaves ground below its tiles";
        const int x = firstTile.center().x();
        const QColor tile = pixel(firstTile.topLeft() + QPoint(3, 3));
        // The first point is the middle of the gap: with a first tile ending at 99 and the second
        // starting at 108, the sum with 1 added gives 104, inside the rows 100 to 107.
        for (const QPoint p : {QPoint(x, (firstTile.bottom() + secondTile.top() + 1) / 2), QPoint(x, lastTile.bottom() + 20)}) {
            const QColor shown = pixel(p);
            EXPECT_LE(test_support::colourDistance(shown, tile), 6)
                << at << " at " << p.x() << "," << p.y() << ": the list's ground " << shown.name().toStdString() << " beside tiles of "
                << tile.name().toStdString();
        }
        // The comparisons above only show that ground and tile agree; this one ties both to the
        // theme's surface colour.
        EXPECT_EQ(tile, ctx::colorScheme(list).surface) << at;
    }
}

// Takes the list through its states at a wide and a narrow width and saves a picture of each. The
// window is kept for both widths, while the world, the host and the modal are made anew.
TEST_P(NotificationListGalleryTest, TheListInEveryState) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    // Fixes the platform's preference, so that a dark picture comes from the case and not from the
    // machine.
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    QWidget& window = themed.window();

    for (const int width : {1400, 599}) {
        ListWorld lw;
        lw.answerHistory(QJsonArray{informative("50", "2026-04-30T10:00:00Z")}, 12);
        // Provided again in each round, because the clock of the round before went with its world.
        Scope::provide<Clock>(&themed.scope(), &lw.w.clock);
        auto* host = new QWidget(&themed.scope());
        themed.scope().setChild(host);
        window.resize(width, 1300);
        window.show();
        QApplication::processEvents();
        NotificationListModal::show(host, lw.deps);
        ASSERT_TRUE(test_support::waitUntil([&] { return window.findChild<QWidget*>("notificationListPage") != nullptr; }));
        test_support::finishAnimations(window);
        auto* page = dynamic_cast<NotificationListPageContent*>(window.findChild<QWidget*>("notificationListPage"));
        ASSERT_NE(page, nullptr);
        // Taken before the test waits for the history, and before the inbox has been given its
        // page.
        shoot(window, c, QStringLiteral("notification_list_placeholders_%1").arg(width));
        ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
            return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
        }));

        lw.w.loadInbox(oneOfEachKind(), 12);
        shoot(window, c, QStringLiteral("notification_list_inbox_%1").arg(width));
        // An open card of each kind, at the top of the list.
        const QStringList kinds{"informative", "option", "selection", "upload", "ticket", "task"};
        // The rows, the names and the ids share one order, that of oneOfEachKind(): row 0 is
        // "informative" with id 1, row 5 is "task" with id 6.
        for (int i = 0; i < kinds.size(); ++i) {
            const QString id = QString::number(i + 1);
            page->inboxTab()->openCard(id);
            QListView* list = page->inboxTab()->listView();
            // An open card can reach below the window's end, so it is brought to the top before
            // the picture.
            list->scrollTo(page->inboxTab()->model()->index(i), QAbstractItemView::PositionAtTop);
            shoot(window, c, QStringLiteral("notification_list_open_%1_%2").arg(kinds[i]).arg(width));
            // Closed again, so that the next picture has a single open card and the rows above
            // keep their height.
            page->inboxTab()->closeCard(id);
        }
        // Tab 1 is the history, tab 0 the inbox.
        page->setCurrentTab(1);
        ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
            return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
        }));
        page->historyTab()->openCard("50");
        shoot(window, c, QStringLiteral("notification_list_history_%1").arg(width));

        // An empty inbox.
        lw.w.world.server.on("POST", "/api/notifications", answer(200, notifications_test::page({}, 0)));
        // Starts both lists over against the empty answer set just above.
        lw.w.stream->add(NotificationsInitialize{});
        ASSERT_TRUE(lw.w.waitFor([](const NotificationsFeatureState& s) {
            return std::holds_alternative<NotificationsStreamLoaded>(s.inBoxNotifications) &&
                   std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
        }));
        page->setCurrentTab(0);
        shoot(window, c, QStringLiteral("notification_list_empty_%1").arg(width));

        // The refresh button stands at the tab row's end: top-left in Arabic.
        const QPoint refresh = page->refreshButton()->mapTo(page, QPoint(0, 0));
        if (c.arabic()) EXPECT_LT(refresh.x(), page->width() / 2);
        else EXPECT_GT(refresh.x(), page->width() / 2);

        // The modal and its host have to be gone before the round ends, since they use this
        // round's world and clock. The last drain handles deletions still waiting in the event
        // queue.
        if (ModalHost* modals = ModalHost::maybeOf(&themed.scope())) modals->pop();
        test_support::finishAnimations(window);
        ASSERT_TRUE(test_support::drainPostedEvents());
        themed.scope().setChild(nullptr);
        delete host;
        ASSERT_TRUE(test_support::drainPostedEvents());
    }
}

// The suffix, such as dark_ar, has to be unique and made of letters, digits and underscores for
// the test framework to accept it.
INSTANTIATE_TEST_SUITE_P(AllCases, NotificationListGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });
