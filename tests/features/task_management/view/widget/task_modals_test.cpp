/*
 * Exercises the task modals, the filter page and the employee drop-down as live widgets, with
 * server answers scripted by the tests. The modal tests place a plain host widget, show a content
 * over it, wait for the route count to reach one, then press or tap and check what the callback
 * was given, what was requested and whether the modal closed. Answers have to be scripted before
 * the press that asks for them, and waits stand between steps because replies arrive through the
 * event loop. Two tests read painted pixels or recorded text runs instead, where geometry alone
 * would not show the result.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "core/helpers/detached.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/modal/modal_content/date_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/list_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/text_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/users_modal_content.h"
#include "features/task_management/view/widget/modal/task_filter_modal.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "features/task_management/view/widget/search_drop_down.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/search/search_icon.h"
#include "ui_kit/widgets/context_extension.h"
#include "support/painted_texts.h"
#include "support/scoped_time_zone.h"
#include "support/themed_window.h"

using namespace tasks_test;
using namespace std::chrono_literals;

namespace {

// Turns the text a date modal hands over into an edit of task 1. The id has to match the scripted
// route "/api/tasks-update/1", or the press would reach a path without the answer the test set.
TaskEditRequest dueEdit(const QString& due) {
    TaskParams p;
    p.taskId = 1;
    p.dueDate = due;
    return {p, QStringLiteral("dueDate")};
}

// GoogleTest builds a new fixture for each test, so scripted answers, request counts and bloc
// state never carry over from one test to the next.
class TaskModalsTest : public ::testing::Test {
protected:
    TaskScreensWorld w;
    QWidget* host(int width, int height = 800) { return w.place(new QWidget, width, height); }
    // Waits until n modals are open and returns false if that never happens. A window without a
    // host counts as "not yet", even for n = 0, so openCount(0) is meant for after a modal has
    // been shown.
    bool openCount(int n) {
        return test_support::waitUntil([&] {
            ModalHost* h = ModalHost::maybeOf(w.window.get());
            return h && int(h->routes().size()) == n;
        });
    }
};

// The cases share one window, so each modal has to be popped and gone before the next width is
// tried; otherwise openCount(1) would see two routes.
TEST_F(TaskModalsTest, ModalShapesFollowTheWindowWidth) {
    struct Case {
        int width;
        TwoPaneModificationModalType type;
        int expected;  // the content's width; 0: a bottom sheet spanning the window
    };
    // The requested type is the same in all three cases, so the width alone decides: 1200 gives a
    // sheet 400 wide, 1920 one 520 wide, and at 919 the side sheet asked for becomes a bottom
    // sheet.
    const Case cases[] = {{1200, TwoPaneModificationModalType::sideSheet, 400},
                          {1920, TwoPaneModificationModalType::sideSheet, 520},
                          {919, TwoPaneModificationModalType::sideSheet, 0}};
    for (const Case& c : cases) {
        QWidget* h = host(c.width);
        auto* content = new TextModalContent(*w.tasks.bloc, QStringLiteral("Description"), QString(), {});
        // The result of show is not awaited here: the test has to go on while the modal is open,
        // and openCount below tells when it is there.
        detached(ModificationModal::show(h, content, c.type));
        ASSERT_TRUE(openCount(1)) << c.width;
        // Geometry is read after the opening animation has ended; a sheet still sliding in would
        // report a position on its way.
        test_support::finishAnimations(*w.window);
        w.settle();
        // A side sheet may be 2 off, so 398 to 402 passes for 400. For a bottom sheet the
        // content's lower edge is mapped into the window and has to lie within 40 of its bottom:
        // 760 to 840 in a window 800 high.
        if (c.expected) EXPECT_NEAR(content->width(), c.expected, 2) << c.width;
        else EXPECT_NEAR(content->mapTo(w.window.get(), QPoint(0, content->height())).y(), w.window->height(), 40) << c.width;
        ModalHost::maybeOf(w.window.get())->pop();
        ASSERT_TRUE(openCount(0));
    }
}

TEST_F(TaskModalsTest, SendUntouchedGivesTheDueDateWithItsTimeAndALiveChangeLeavesTheModalOpen) {
    QWidget* h = host(1300);
    // The odd 15 seconds make a lost or rounded time show up in the sent text, which a full minute
    // would hide.
    const QDateTime due(QDate(2026, 3, 4), QTime(9, 30, 15));
    QString sent;
    auto* content = new DateModalContent(*w.tasks.bloc, QStringLiteral("Due Date"), due, w.tasks.clock.now(),
                                         [&sent](const QString& text) {
                                             sent = text;
                                             return dueEdit(text);
                                         });
    detached(ModificationModal::show(h, content, TwoPaneModificationModalType::dialog));
    ASSERT_TRUE(openCount(1));
    EXPECT_EQ(content->wheel()->firstAllowed(), QDate(2026, 1, 1));  // today comes before the due date

    // A live update of another task passes the task actions through loading and loaded.
    TaskFields other;
    // An id other than the modal's own task 1, so the loading and loaded states that follow belong
    // to somebody else's edit. A modal that took them for its own would turn busy or close.
    other.id = 77;
    w.tasks.loadUser({other});
    w.tasks.bloc->add(TaskUpdate{77, entity(other), std::nullopt, std::nullopt});
    w.settle();
    EXPECT_TRUE(openCount(1));
    EXPECT_FALSE(content->isBusy());

    // Both the update and the read of the task are answered before the press, so the edit can
    // succeed, which is what closes the modal.
    w.tasks.world.server.on("PUT", "/api/tasks-update/1", answer(200, showAnswer(TaskFields{})));
    w.tasks.world.server.on("GET", "/api/tasks-show/1", answer(200, showAnswer(TaskFields{})));
    content->press();
    content->press();  // ignored while its own update runs
    EXPECT_EQ(sent, QStringLiteral("2026-03-04 09:30:15"));
    ASSERT_TRUE(openCount(0));
    // The callback overwrites its variable, so a second send of the same text would not show
    // there. The request count is what proves that the second press sent nothing.
    EXPECT_EQ(w.requests("/api/tasks-update/1"), 1u);
}

// The server's due date is local time and the entity keeps it in UTC: the modal shows, limits and
// sends the local date and time, so an untouched "Send" changes nothing, however often it is pressed.
TEST_F(TaskModalsTest, TheDueDateIsShownAndSentInLocalTimeOnBothSidesOfUtc) {
    // With a zone three hours ahead of UTC, 2025-12-20 00:30:15 is 21:30:15 on the 19th in UTC;
    // three hours behind, 23:30:15 is 02:30:15 on the 21st. Using the UTC value anywhere would
    // therefore change the day as well as the hour.
    QWidget* h = host(1300);
    for (const char* zone : test_support::bothSidesOfUtc) {
        // Has to stand before the entity is built and last until its modal is gone, because both
        // the parsing of the wire text and its formatting for the modal depend on the zone in
        // force.
        test_support::ScopedTimeZone inZone(zone);
        // Just after midnight and just before it: a shift by the zone's offset moves the day.
        for (const QString& due : {QStringLiteral("2025-12-20 00:30:15"), QStringLiteral("2025-12-20 23:30:15")}) {
            SCOPED_TRACE(std::string(zone) + " " + due.toStdString());
            // The date goes in as wire text through the mapper rather than straight into an
            // entity, so the conversion to UTC is covered together with the way back.
            QJsonObject wire = taskJson(TaskFields{});
            wire.insert("due_date", due);
            const TaskEntity task = toEntity(TaskModelMapper::fromMap(wire));
            ASSERT_TRUE(task.dueDate.has_value());
            QStringList sent;
            auto* content = new DateModalContent(*w.tasks.bloc, QStringLiteral("Due Date"), task.dueDate, w.tasks.clock.now(),
                                                 [&sent](const QString& text) {
                                                     sent << text;
                                                     return dueEdit(text);
                                                 });
            detached(ModificationModal::show(h, content, TwoPaneModificationModalType::dialog));
            ASSERT_TRUE(openCount(1));
            // The date line, the first allowed day (the past due date) and the task's row agree.
            EXPECT_TRUE(content->findChild<KitText*>(QStringLiteral("dateLine"))->text().contains(QStringLiteral("2025-12-20")));
            // The wheel starts at the earlier of today and the due date. The test clock stands at
            // 2026-01-01, so a due date of 2025-12-20 wins here, while the March date in the test
            // above left today as the first day.
            EXPECT_EQ(content->wheel()->firstAllowed(), QDate(2025, 12, 20));
            EXPECT_EQ(content->wheel()->value(), QDate(2025, 12, 20));
            EXPECT_EQ(task_view::shortDate(content, *task.dueDate), QStringLiteral("Dec 20, 2025"));
            // A refused update keeps the modal open, which the second press needs; a successful
            // one would close it after the first.
            w.tasks.world.server.on("PUT", "/api/tasks-update/1",
                                    answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "No"}, {"ar", "لا"}}}})));
            content->press();
            // A press during a running update is ignored, so without this wait the second one
            // could be lost and the list would hold one text instead of two.
            ASSERT_TRUE(test_support::waitUntil([&] { return !content->isBusy(); }));
            content->press();  // another try after the failure sends the same text again
            ASSERT_TRUE(test_support::waitUntil([&] { return !content->isBusy(); }));
            EXPECT_EQ(sent, (QStringList{due, due}));
            // Both tries failed, so nothing has closed the modal; it is popped by hand to let the
            // next case start from zero routes.
            ModalHost::maybeOf(w.window.get())->pop();
            ASSERT_TRUE(openCount(0));
        }
    }
}

// Covers the three outcomes of a tap: a new row is sent, a tap during the update is dropped, and a
// tap on the current row closes the modal without sending.
TEST_F(TaskModalsTest, ListRowsFollowTheTapRulesAndAFailureMovesTheMarkBack) {
    QWidget* h = host(1300);
    // The labels are "High" and "Low" while the current value passed below is "high". The
    // difference in case is deliberate, as the last tap relies on the two being matched regardless
    // of it.
    const QList<QJsonObject> options{QJsonObject{{"en", "High"}, {"ar", "عالية"}}, QJsonObject{{"en", "Low"}, {"ar", "منخفضة"}}};
    QStringList chosen;
    auto* content = new ListModalContent(*w.tasks.bloc, QStringLiteral("Priority"), options, QStringLiteral("high"), {},
                                         [&chosen](const QString& value) {
                                             chosen << value;
                                             TaskParams p;
                                             p.taskId = 1;
                                             p.priority = value;
                                             return TaskEditRequest{p, QStringLiteral("priority")};
                                         });
    detached(ModificationModal::show(h, content, TwoPaneModificationModalType::dialog));
    ASSERT_TRUE(openCount(1));
    w.tasks.world.server.on("PUT", "/api/tasks-update/1",
                            answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "No"}, {"ar", "لا"}}}})));
    content->tap(1);
    // The mark moves at once, before the server has answered; no event loop has run between the
    // tap and this check.
    EXPECT_EQ(content->selectedValue(), QStringLiteral("Low"));
    content->tap(0);  // ignored while its own update runs
    ASSERT_TRUE(test_support::waitUntil([&] { return !content->isBusy(); }));
    EXPECT_EQ(chosen, QStringList{"Low"});
    // After the failure the mark returns to the value the modal was opened with, "high" as passed
    // in, not the label "High" of its row.
    EXPECT_EQ(content->selectedValue(), QStringLiteral("high"));
    EXPECT_EQ(content->errorText()->text(), QStringLiteral("No"));
    // In English a tap on the row whose label matches the value in another case closes it.
    content->tap(0);
    ASSERT_TRUE(openCount(0));
    // The list still holds the single "Low" from the first tap, so neither the tap during the
    // update nor the closing one reached the callback.
    EXPECT_EQ(chosen, QStringList{"Low"});
}

TEST_F(TaskModalsTest, UsersSearchMatchesNamesAndTextNeedsAText) {
    QWidget* h = host(1300);
    const QList<UserRef> members{std::make_shared<const User>(User{1, "Sara Ali"}), std::make_shared<const User>(User{2, "omar"}),
                                 std::make_shared<const User>(User{3, "Nora"})};
    auto* users = new UsersModalContent(*w.tasks.bloc, QStringLiteral("Assign to"), members, 2, {});
    detached(ModificationModal::show(h, users));
    ASSERT_TRUE(openCount(1));
    // A search of blanks counts as no search, so the three members stay listed.
    users->search(QStringLiteral("   "));
    EXPECT_EQ(users->shownMembers().size(), 3);
    // The match is on any part of the name and ignores case: "OR" is found in "Nora", but not in
    // "omar" or "Sara Ali".
    users->search(QStringLiteral("OR"));
    EXPECT_EQ(users->shownMembers().size(), 1);  // "Nora"
    users->search(QStringLiteral("zz"));
    EXPECT_TRUE(users->showsNoResults());
    // Clearing the search brings the full list back, so that row 1 is "omar" with id 2, the member
    // passed as chosen. After "zz" there would be no row to tap.
    users->search(QString());
    users->tap(1);  // the chosen member again: closes, sends nothing
    ASSERT_TRUE(openCount(0));

    auto* text = new TextModalContent(*w.tasks.bloc, QStringLiteral("Description"), QString(), {});
    w.place(text, 500, 400);
    EXPECT_FALSE(text->sendButton()->acceptsPress());
    // One space is enough to enable the button: the text is not trimmed for this check, and only
    // the empty editor refused the press.
    text->editor()->setPlainText(QStringLiteral(" "));
    EXPECT_TRUE(text->sendButton()->acceptsPress());
}

// The avatar's edge is found in the painted picture, while the name's position comes from its
// geometry. Measuring what was drawn catches an avatar painted on the wrong side in a mirrored
// layout.
TEST_F(TaskModalsTest, MemberNamesKeepClearOfTheirAvatarsInBothDirections) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        const QList<UserRef> members{std::make_shared<const User>(User{1, "Ali"}), std::make_shared<const User>(User{2, "Badr"})};
        auto* users = new UsersModalContent(*w.tasks.bloc, QStringLiteral("Assign to"), members, 1, {});
        users->setLayoutDirection(direction);
        w.place(users, 520, 520);
        const bool rtl = direction == Qt::RightToLeft;
        const QImage shot = users->window()->grab().toImage();
        for (const QString& rowName : {QStringLiteral("member0"), QStringLiteral("member1")}) {
            const auto* row = users->findChild<QWidget*>(rowName);
            ASSERT_NE(row, nullptr);
            // Looks at the row's direct children, whose geometry is in the row's own coordinates,
            // the same ones the pixel walk below uses.
            const KitText* name = nullptr;
            for (QObject* child : row->children())
                if (auto* text = dynamic_cast<KitText*>(child)) name = text;
            ASSERT_NE(name, nullptr);
            // The picture covers the whole window, so the row's origin is added to read a pixel.
            // Widget positions serve directly as pixel indexes, which holds at a device pixel
            // ratio of 1.
            const QPoint origin = row->mapTo(users->window(), QPoint(0, 0));
            const int y = origin.y() + row->height() / 2;
            // Sampled one pixel below the row's top at its middle, away from avatar and name. It
            // is taken anew for each row, since the chosen one may be drawn on another colour.
            const QRgb background = shot.pixel(origin.x() + row->width() / 2, origin.y() + 1);
            // The avatar: the first painted run along the row's middle from its leading edge.
            const int step = rtl ? -1 : 1;
            // Starts at the leading edge, x = 0 or the last column from right to left. The first
            // loop crosses the background up to the avatar, the second crosses the avatar itself,
            // and x ends on the first background pixel behind it.
            int x = rtl ? row->width() - 1 : 0;
            while (x >= 0 && x < row->width() && shot.pixel(origin.x() + x, y) == background) x += step;
            // Fails when the walk ran off the row, which means that nothing was painted along its
            // middle and no avatar edge exists to compare with.
            ASSERT_TRUE(x >= 0 && x < row->width()) << rowName.toStdString();
            while (x >= 0 && x < row->width() && shot.pixel(origin.x() + x, y) != background) x += step;
            // The name has to start at least 8 past the avatar. If x ends at 52, its left edge
            // must be 60 or more; mirrored, with x at 467, its right edge must be 459 or less.
            const QRect nameRect = name->geometry();
            if (rtl)
                EXPECT_LE(nameRect.right(), x - 8) << rowName.toStdString();
            else
                EXPECT_GE(nameRect.left(), x + 8) << rowName.toStdString();
        }
    }
}

TEST_F(TaskModalsTest, TheFilterPageCountsChoicesAndAppliesThem) {
    w.tasks.world.server.on("GET", "/api/tasks-info",
                            answer(200, json(QJsonObject{
                                            {"status", true},
                                            {"message", QJsonObject{{"en", "ok"}}},
                                            {"dropdowns",
                                             QJsonObject{{"statuses", QJsonArray{QJsonObject{{"en", "To Do"}, {"ar", "للتنفيذ"}}}},
                                                         {"priorities", QJsonArray{QJsonObject{{"en", "high"}, {"ar", "عالية"}},
                                                                                   QJsonObject{{"en", "low"}, {"ar", "منخفضة"}}}},
                                                         {"types", QJsonArray{}},
                                                         {"categories", QJsonArray{}},
                                                         {"department_members", QJsonArray{user(1, "Ali"), user(2, "Badr"), user(3, "Cy"),
                                                                                           user(4, "Dana"), user(5, "Eve")}}}}})));
    // The lists are loaded before a page is built, because the toggles below use their values and
    // the team choices read the five members straight from the state.
    w.tasks.bloc->add(GetDropdownValues{});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) {
        return s.dropdownsLists() && s.dropdownsLists()->departmentMembers.size() == 5;
    }));
    auto* mine = w.place(new TaskFilterPage(w.services, TaskTab::assigned), 600);
    // The assigned tab has three sections and needs a choice before it can apply; the leader tab
    // below has a fourth and can apply with none made.
    EXPECT_EQ(mine->sectionCards().size(), 3);
    EXPECT_FALSE(mine->canApply());
    mine->toggle(TaskFilterPage::Kind::priority, "high");
    mine->toggle(TaskFilterPage::Kind::priority, "low");
    mine->toggle(TaskFilterPage::Kind::status, "To Do");
    EXPECT_EQ(mine->badgeText(), QStringLiteral("3 Filter"));
    EXPECT_FALSE(mine->closeButton()->isVisible());
    EXPECT_TRUE(mine->canApply());

    auto* team = w.place(new TaskFilterPage(w.services, TaskTab::leader), 600);
    EXPECT_EQ(team->sectionCards().size(), 4);  // "Assign to" first
    EXPECT_TRUE(team->canApply());
    for (int i = 0; i < 5; ++i) team->toggleTeam(w.tasks.bloc->state().dropdownsLists()->departmentMembers[i]);
    // The choices went into the page's working copy through toggleTeam, so the drop-down is given
    // the same list by hand before its label is read.
    team->employees()->setChosen(team->workingCopy().team());
    // Two names are written out and the rest are counted: five chosen less two shown gives "+3".
    EXPECT_EQ(team->employees()->selectedUsersLabel(), QStringLiteral("Ali, Badr +3"));
    team->employees()->openMenu();
    {
        // The content sits 12 below the subtitle; the menu stays within its 320 and its search
        // field leads with the magnifier and takes the primary colour as its border while focused.
        auto* assign = static_cast<QWidget*>(team->sectionCards().front());
        // Limited to direct children so that texts inside the drop-down are left out; the entry at
        // index 1 is then the subtitle, which depends on the order the card's texts were created
        // in.
        const QList<KitText*> texts = assign->findChildren<KitText*>(Qt::FindDirectChildrenOnly);
        ASSERT_GE(texts.size(), 2);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a subtitle
        // whose bottom is 49 and a field whose top is 62 have 12 free rows between them.
        EXPECT_EQ(team->employees()->geometry().top() - texts[1]->geometry().bottom() - 1, 12);
        QWidget* menu = w.window->findChild<QWidget*>(QStringLiteral("employeeMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_LE(menu->height(), 320);
        auto* box = menu->findChild<QWidget*>(QStringLiteral("employeeSearchBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->findChild<SearchIcon*>(), nullptr);
        // Qt gives keyboard focus to widgets in the active window, so without activation
        // hasFocus() might never turn true.
        w.window->activateWindow();
        team->employees()->searchField()->setFocus();
        ASSERT_TRUE(test_support::waitUntil([&] { return team->employees()->searchField()->hasFocus(); }));
        const QImage shot = box->grab().toImage();
        // The middle of the top row lies on the border and clear of the corners. The three channel
        // differences are summed, so 10 + 12 + 15 = 37 still passes while 40 does not, leaving
        // room for blending.
        const QColor edge = shot.pixelColor(shot.width() / 2, 0);
        const QColor primary = ctx::colorScheme(box).primary;
        EXPECT_LT(std::abs(edge.red() - primary.red()) + std::abs(edge.green() - primary.green()) +
                      std::abs(edge.blue() - primary.blue()),
                  40);
    }
    team->employees()->searchField()->setText(QStringLiteral("DA"));  // names, any case
    // "DA" fits "Dana" alone; "Badr" has the two letters the other way round.
    EXPECT_EQ(team->employees()->listed().size(), 1);
    team->employees()->closeMenu();
    team->toggle(TaskFilterPage::Kind::priority, "high");
    team->toggle(TaskFilterPage::Kind::priority, "low");
    w.tasks.world.server.on("GET", "/api/tasks-team-list", answer(200, tasksPage({})));
    team->apply();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requests("/api/tasks-team-list") == 1; }));
    const std::optional<TaskFilter> applied = w.tasks.bloc->filter(TaskTab::leader);
    ASSERT_TRUE(applied);
    // Two priorities and five members make seven. The three choices toggled on the first page were
    // never applied and do not count here.
    EXPECT_EQ(applied->counter(), 7);
    // Pins the order of the query, priorities before members, and the repeated key for each value.
    // Only the start is compared, up to the first member's id.
    EXPECT_TRUE(applied->query()->startsWith("filters[priority][]=high&filters[priority][]=low&filters[assigned][]=1"));
}

TEST_F(TaskModalsTest, FailedDropdownListsShowTheErrorInPlaceOfThePlaceholdersAndARetryBringsTheChips) {
    w.tasks.world.server.on("GET", "/api/tasks-info", answer(500, R"({"message":{"en":"Lists are down","ar":"القوائم معطلة"}})"));
    w.tasks.bloc->add(GetDropdownValues{});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isError(s.taskDropdowns); }));
    // The page asks again, and the lists fail again.
    auto* page = w.place(new TaskFilterPage(w.services, TaskTab::assigned), 600);
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requests("/api/tasks-info") == 3; }));
    // The state was already an error before the page was built, so this wait alone could pass on
    // the old failure. Waiting for the request count first makes sure the page's own request has
    // gone out.
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isError(s.taskDropdowns); }));
    test_support::settleWork();
    // Counts placeholders by isVisibleTo, which asks whether anything between the widget and the
    // page hides it, so the result does not depend on the page itself being on screen.
    const auto shimmering = [&] {
        int shown = 0;
        for (auto* widget : page->findChildren<QWidget*>())  // the wrapper has no meta-object of its own
            if (dynamic_cast<SkeletonWrap*>(widget) && widget->isVisibleTo(page)) ++shown;
        return shown;
    };
    EXPECT_EQ(shimmering(), 0) << "no placeholder stays up after the lists failed";
    auto* error = page->findChild<QWidget*>(QStringLiteral("filterChipsError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisibleTo(page));
    auto* message = static_cast<KitText*>(error->findChild<QWidget*>(QStringLiteral("feedbackMessage")));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Lists are down"));
    for (QWidget* section : page->sectionCards()) EXPECT_FALSE(section->isVisibleTo(page)) << "the chip sections give way";

    // The good answer replaces the failing one before the click, since the click is what sends the
    // next request.
    w.tasks.world.server.on("GET", "/api/tasks-info", answer(200, dropdownsAnswer({})));
    QWidget* retry = error->findChild<QWidget*>(QStringLiteral("feedbackRetry"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    // Chips are named by section index and value: section 0 holds "high" and section 1 holds "To
    // Do". They are built after the answer arrives, so the first is waited for.
    ASSERT_TRUE(test_support::waitUntil([&] { return page->findChild<AppFilterChip*>(QStringLiteral("filterChip-0-high")) != nullptr; }));
    EXPECT_NE(page->findChild<AppFilterChip*>(QStringLiteral("filterChip-1-To Do")), nullptr);
    EXPECT_EQ(shimmering(), 0);
    for (QWidget* section : page->sectionCards()) EXPECT_TRUE(section->isVisibleTo(page));
    // The error is looked up afresh instead of through the earlier pointer, as the retry may have
    // deleted it. Both outcomes pass, removed or merely hidden.
    for (auto* shown : page->findChildren<QWidget*>(QStringLiteral("filterChipsError"))) EXPECT_FALSE(shown->isVisibleTo(page));
}

// The employee field's line starts at its start edge in either language, and chosen names cut to
// its room end in their ellipsis at their own end: a Latin name on its right, an Arabic one on its left.
TEST(SearchdropdownTest, ItsLineStartsAtItsStartEdgeAndACutNameEndsInItsEllipsisAtItsOwnEnd) {
    // Both names have to be wider than the field's 360, or nothing would be cut and there would be
    // no ellipsis to locate.
    const QString latin = QStringLiteral("Abdulrahman Mohammed Al-Otaibi of the Riyadh Olaya and Malqa branches");
    const QString arabic = QStringLiteral("عبدالرحمن محمد العتيبي من فروع الرياض في العليا والملقا والنرجس والياسمين");
    for (const char* language : {"en", "ar"})
        for (const QString& name : {QString(), latin, arabic}) {
            SCOPED_TRACE(std::string(language) + (name.isEmpty() ? " hint" : name == latin ? " Latin" : " Arabic"));
            ThemedWindow themed(GalleryCase{false, language});
            ASSERT_TRUE(themed.ready());
            QList<UserRef> chosen;
            if (!name.isEmpty()) chosen << std::make_shared<const User>(User{1, name});
            auto* field = new Searchdropdown(chosen, chosen, [](const UserRef&) {});
            themed.scope().setChild(field);
            field->resize(360, 48);
            // Stands in for a screen as the paint target and keeps the text runs drawn on it, so
            // positions can be checked without reading pixels. The inner block ends the painter
            // before the runs are read.
            test_support::PaintedTexts drawn(field->size());
            {
                QPainter painter(&drawn);
                painter.setLayoutDirection(field->layoutDirection());  // as a painter on the field takes it
                field->render(&painter);
            }
            ASSERT_FALSE(drawn.runs().empty());
            const bool rtl = QString::fromLatin1(language) == QLatin1String("ar");
            if (name.isEmpty()) {
                // The hint has a 16 inset at its start: its left edge is near 16 in English, and
                // its right edge near 360 - 16 = 344 in Arabic.
                const test_support::PaintedRun& hint = drawn.runs().front();
                if (rtl) EXPECT_NEAR(hint.right, field->width() - 16, 2);
                else EXPECT_NEAR(hint.left, 16, 2);
            } else {
                // The expected side depends on the name's script and not on the interface
                // language, so a Latin name is cut on its right in the Arabic window too.
                EXPECT_EQ(test_support::ellipsisSide(drawn.runs()), name == latin ? Qt::AlignRight : Qt::AlignLeft);
            }
        }
}

}  // namespace
