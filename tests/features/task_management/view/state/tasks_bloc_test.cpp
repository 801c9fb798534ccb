/*
 * Checks how the tasks bloc keeps its three lists, the selected task and the landing's priority
 * list in step with server answers, edits and live events. Most tests start the bloc on a scripted
 * server, load lists, add one event and wait for a state that proves its effect. Held answers keep
 * a request in flight while something else happens, which fixes the order of otherwise racing
 * steps. The ordering rules that place a task in a list are tested first, without a bloc. The last
 * test checks that descriptions of events and states leave out user text.
 */
#include <gtest/gtest.h>

#include "features/task_management/view/state/task_list_ordering.h"
#include "features/task_management/tasks_world.h"
#include "support/answer_hold.h"

using namespace tasks_test;
using namespace std::chrono_literals;

namespace {

// Puts the question mark back only when there is a query, so a bare request compares equal to an
// empty string. The text stays percent-encoded as it was sent.
QString fullQuery(const LoopbackHttpServer::Request& r) { return r.query.isEmpty() ? QString() : u'?' + r.query; }

// Without a due date the field stays unset, which the ordering treats differently from any date. A
// given date becomes the start of that day.
TaskEntity dated(qint64 id, const QString& status, std::optional<QDate> due) {
    TaskEntity t;
    t.id = id;
    t.status = status;
    if (due) t.dueDate = due->startOfDay();
    return t;
}

TaskRefs shared(const QList<TaskEntity>& tasks) {
    TaskRefs refs;
    for (const TaskEntity& t : tasks) refs.append(shareTask(t));
    return refs;
}

}  // namespace

TEST(TaskListOrderingTest, OpenBeforeCompletedEachByDueDate) {
    using task_list_ordering::findTaskInsertIndex;
    // Two open tasks due on 1 and 10 May, then a completed one due on 2 May. The completed task
    // comes last although its date is earlier than that of task 2.
    const TaskRefs list = shared({dated(1, "To Do", QDate(2026, 5, 1)), dated(2, "To Do", QDate(2026, 5, 10)),
                                  dated(3, "Completed", QDate(2026, 5, 2))});
    EXPECT_EQ(findTaskInsertIndex({}, dated(9, "To Do", {})), 0);
    // 5 May falls between 1 May and 10 May, so the place is index 1.
    EXPECT_EQ(findTaskInsertIndex(list, dated(9, "To Do", QDate(2026, 5, 5))), 1);
    // An open task without a date goes behind the dated open ones but still ahead of the completed
    // ones: index 2 of 3.
    EXPECT_EQ(findTaskInsertIndex(list, dated(9, "To Do", {})), 2);
    EXPECT_EQ(findTaskInsertIndex(list, dated(9, "completed", {})), 2);  // lower case counts as open
    EXPECT_EQ(findTaskInsertIndex(list, dated(9, "To Do", QDate(2026, 5, 1))), 1);  // after an equal date
    const TaskRefs done = shared({dated(1, "To Do", QDate(2026, 5, 1)), dated(2, "Completed", QDate(2026, 5, 2)),
                                  dated(3, "Completed", QDate(2026, 5, 4))});
    // A completed task skips the open group whatever its date, then 3 May falls between 2 May and
    // 4 May: index 2.
    EXPECT_EQ(findTaskInsertIndex(done, dated(9, "Completed", QDate(2026, 5, 3))), 2);

    // Re-placing: a task moving to the end of a list with more pages leaves it, unless alone.
    TaskRefs paged = list;
    // Completed and due on 1 June, task 1 would now sort behind task 3, at the very end. With more
    // pages to come its real place may lie on a page not loaded yet, so it is dropped and 3 tasks
    // become 2.
    task_list_ordering::replaceTask(paged, 0, dated(1, "Completed", QDate(2026, 6, 1)), nullptr, true);
    EXPECT_EQ(paged.size(), 2);
    TaskRefs alone = shared({dated(1, "To Do", {})});
    task_list_ordering::replaceTask(alone, 0, dated(1, "Completed", {}), nullptr, true);
    EXPECT_EQ(alone.size(), 1);
    TaskRefs filtered = list;
    const TaskFilter onlyToDo({{}, {}, {"To Do"}, {}});
    // The filter admits only To Do, so a task that moves to In Progress leaves the list even
    // though no further page exists.
    task_list_ordering::replaceTask(filtered, 0, dated(1, "In Progress", {}), &onlyToDo, false);
    EXPECT_EQ(filtered.size(), 2);
}

// The world does not start the bloc by itself. Tests call start() first, except the one that
// builds its own bloc to watch a reset without a session.
class TasksBlocTest : public ::testing::Test {
protected:
    TasksWorld w;
};

TEST_F(TasksBlocTest, ListsAskForTheirPagesWithTheRightQueries) {
    w.start();
    // Reported list: first page, then the next with cursor and filter.
    const TaskFilter filter = TaskFilter({{}, {}, {"To Do"}, {}}).applyFilters();
    // The filter change alone sends the first reporter request. That is why only two requests are
    // counted below although a single GetReporterTasks has been added by then.
    w.bloc->add(UpdateFilter{filter, false, true});
    w.world.server.onNext("GET", "/api/tasks-reporter-list", answer(200, tasksPage({TaskFields{1, "To Do", {}, 5, kActor}}, "c+1")));
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.reporterTasks); }));
    w.world.server.onNext("GET", "/api/tasks-reporter-list", answer(200, tasksPage({TaskFields{2, "To Do", {}, 5, kActor}})));
    ASSERT_TRUE(w.run(GetReporterTasks{std::nullopt, true}, [&](const TasksFeaturesState&) { return w.ids(TaskTab::reporter).size() == 2; }));
    auto reported = w.requestsTo("/api/tasks-reporter-list");
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(fullQuery(reported[0]), "?is_reporter=true&filters[status][]=To%20Do");
    // The cursor c+1 travels as c%2B1, because a bare plus in a query can be read as a space. The
    // filter has to be repeated with each page.
    EXPECT_EQ(fullQuery(reported[1]), "?is_reporter=true&cursor=c%2B1&filters[status][]=To%20Do");
    // The second answer brought no cursor, and that is what marks the list as finished.
    EXPECT_FALSE(loadedOf(w.bloc->state().reporterTasks)->hasNext.value());
    // No cursor left: a next page asks nothing.
    w.bloc->add(GetReporterTasks{std::nullopt, true});
    w.settle();
    EXPECT_EQ(w.requestsTo("/api/tasks-reporter-list").size(), 2u);

    // Team: first page bare, next page with the cursor; a listed id comes once.
    w.world.server.onNext("GET", "/api/tasks-team-list", answer(200, tasksPage({TaskFields{7, "To Do", {}, 30}}, "c")));
    ASSERT_TRUE(w.run(GetTeamTasks{std::nullopt, false}, [](const TasksFeaturesState& s) { return isLoaded(s.teamTasks); }));
    w.world.server.onNext("GET", "/api/tasks-team-list",
                          answer(200, tasksPage({TaskFields{7, "To Do", {}, 30}, TaskFields{8, "To Do", {}, 31}})));
    // The second page repeats task 7 and adds task 8. Tasks are merged by id, so the size becomes
    // 2 and not 3.
    ASSERT_TRUE(w.run(GetTeamTasks{std::nullopt, true}, [&](const TasksFeaturesState&) { return w.ids(TaskTab::leader).size() == 2; }));
    const auto team = w.requestsTo("/api/tasks-team-list");
    EXPECT_EQ(fullQuery(team[0]), "");
    EXPECT_EQ(fullQuery(team[1]), "?cursor=c");
    EXPECT_EQ(w.ids(TaskTab::leader), (QList<qint64>{7, 8}));

    // A failed page: error with the failure, the tasks loaded stay.
    w.world.server.onNext("GET", "/api/tasks-team-list", answer(500, R"({"message":{"en":"Down","ar":"معطل"}})"));
    ASSERT_TRUE(w.run(GetTeamTasks{std::nullopt, false}, [](const TasksFeaturesState& s) { return isError(s.teamTasks); }));
}

TEST_F(TasksBlocTest, ThePriorityListReloadsOnce500msAfterTheLastAsk) {
    w.start();
    // My Tasks and the priority list share one endpoint, so the whole query string is compared to
    // tell them apart. A match adds 1 to the count.
    const auto priorityCalls = [&] {
        int n = 0;
        for (const auto& r : w.requestsTo("/api/tasks-user-list"))
            n += fullQuery(r) == "?filters[status][]=To%20Do&filters[status][]=In%20Progress&per_page=3";
        return n;
    };
    QList<TaskFields> five;
    // Five tasks are answered although the request asks for three per page, so the size of 3
    // expected below shows that the bloc cuts the list itself.
    for (int i = 1; i <= 5; ++i) five.append(TaskFields{i});
    w.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage(five)));
    // The asks fall at 0, 100 and 200 ms, and the loop ends at 300 ms. Each ask restarts the wait,
    // so the reload is due at 700 ms, not at 500 ms.
    for (int i = 0; i < 3; ++i) {
        w.bloc->refreshLandingPriority();
        w.clock.advance(100ms);
    }
    w.settle();
    EXPECT_EQ(priorityCalls(), 0);
    // Brings the clock to 699 ms, 499 ms after the last ask and so still 1 ms too early.
    w.clock.advance(399ms);
    w.settle();
    EXPECT_EQ(priorityCalls(), 0);
    w.clock.advance(1ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return w.bloc->landingPriority().size() == 3; }));
    EXPECT_EQ(priorityCalls(), 1);

    // An answer asked for before a reset drops.
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = answer(200, tasksPage({TaskFields{9}}));
    slow.hold = hold;
    w.world.server.on("GET", "/api/tasks-user-list", slow);
    w.bloc->refreshLandingPriority();
    w.clock.advance(500ms);
    // The reset must come after the request has reached the server. Any earlier, the test would
    // only show that a waiting timer was cancelled.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    w.bloc->onSessionReset(true);
    hold->release();
    w.settle();
    // The list held three tasks before the reset. It must be empty now, and the late answer with
    // task 9 must not fill it again.
    EXPECT_TRUE(w.bloc->landingPriority().isEmpty());
}

TEST_F(TasksBlocTest, AResetWithoutASessionAsksForNothing) {
    w.world.startSession();
    // Built by hand instead of through start(), so that the reset below is the first thing this
    // bloc is told.
    w.bloc = std::make_shared<TasksBloc>(w.useCases, w.world.session, w.clock, w.closer);
    w.bloc->onSessionReset(false);
    w.settle();
    // One second is well past the 500 ms wait of the priority list, so a delayed reload would have
    // been sent by now.
    w.clock.advance(1s);
    w.settle();
    EXPECT_EQ(w.world.server.requestCount(), 0);
    EXPECT_EQ(w.bloc->state(), TasksFeaturesState{});
}

TEST_F(TasksBlocTest, AnEditLandsOnItsOwnTaskWhateverIsSelected) {
    w.start();
    w.loadUser({TaskFields{1, "To Do", "2026-05-01"}, TaskFields{2, "To Do", "2026-05-02"}});
    // Both tasks are copied out of the list, so later changes to the list do not alter what gets
    // selected.
    const TaskEntity a = *w.bloc->taskList(TaskTab::assigned).at(0);
    const TaskEntity b = *w.bloc->taskList(TaskTab::assigned).at(1);
    w.bloc->add(SelectTask{a});
    // The update answers late; meanwhile B is selected; the reload of A fails.
    TaskFields approved{1, "To Do", "2026-05-01"};
    // The scripted answer differs from the listed task only in its approval, which makes the
    // effect of the edit easy to recognise.
    approved.isApproved = true;
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto late = answer(200, json(QJsonObject{{"status", "ok"}, {"message", QJsonObject{{"en", "Saved"}}}, {"data", taskJson(approved)}}));
    late.hold = hold;
    w.world.server.onNext("PUT", "/api/tasks-update/1", late);
    w.world.server.onNext("GET", "/api/tasks-show/1", answer(500, R"({"message":{"en":"Down"}})"));
    TaskParams params = editOf(1);
    params.isApproved = true;
    // The second field names the one value that was edited, and the request body is built from it.
    w.bloc->add(EditTask{params, "is_approved"});
    // Waits until the server holds the update, so B is selected while the edit of A is really
    // under way.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    ASSERT_TRUE(w.run(SelectTask{b}, [](const TasksFeaturesState& s) { return s.selectedTask && s.selectedTask->id == 2; }));
    // Selecting another task must not end or hide the running edit.
    EXPECT_TRUE(isLoading(w.bloc->state().taskActions));
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.taskActions); }));
    EXPECT_EQ(w.bloc->state().selectedTask->id, 2);  // B stays shown
    // The finished state carries the parameters of its edit, which tells a listener which edit
    // succeeded.
    EXPECT_EQ(loadedOf(w.bloc->state().taskActions)->params, params);
    ASSERT_TRUE(w.waitFor([&](const TasksFeaturesState&) {
        // Looked up by id, because placing the edited task may have moved it. As the reload of A
        // failed, the approval can only come from the answer to the update.
        const qsizetype at = task_list_ordering::indexOfTask(w.bloc->taskList(TaskTab::assigned), 1);
        return at >= 0 && w.bloc->taskList(TaskTab::assigned).at(at)->isApproved == true;
    }));
    // The request: the path and a body with task_id and the one field.
    const auto put = w.requestsTo("/api/tasks-update/1").back();
    EXPECT_EQ(parse(put.body).value("task_id").toInt(), 1);
    EXPECT_TRUE(parse(put.body).value("is_approved").toBool());
    // Fields that were not edited stay out of the body, so the server is not asked to overwrite
    // them.
    EXPECT_FALSE(parse(put.body).contains("status"));
}

TEST_F(TasksBlocTest, ALiveUpdateDuringAnEditIsNotItsSuccess) {
    w.start();
    w.loadUser({TaskFields{1}});
    w.bloc->add(SelectTask{*w.bloc->taskList(TaskTab::assigned).at(0)});
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto late = answer(500, R"({"message":{"en":"Refused","ar":"مرفوض"}})");
    late.hold = hold;
    w.world.server.onNext("PUT", "/api/tasks-update/1", late);
    TaskParams params = editOf(1);
    params.priority = QStringLiteral("low");
    w.bloc->add(EditTask{params, "priority"});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isLoading(s.taskActions); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    // Recording starts once the edit is loading, so the states checked below begin with the live
    // update.
    w.record();
    // The live update lands while the edit's answer waits.
    ASSERT_TRUE(w.run(TaskUpdate{1, entity(TaskFields{1, "In Progress"}), std::nullopt, std::nullopt},
                      [](const TasksFeaturesState& s) { return s.selectedTask->status == "In Progress"; }));
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isError(s.taskActions); }));
    for (const TasksFeaturesState& s : w.states) {
        // A live update may pass through a loaded state of its own. Only one that carries
        // parameters would pass for the success of the edit.
        if (const TasksLoaded* done = loadedOf(s.taskActions)) {
            EXPECT_FALSE(done->params.has_value());
        }
    }
    EXPECT_EQ(errorOf(w.bloc->state().taskActions)->params, params);
    // The refused edit must not roll the task back to what it was before the live update.
    EXPECT_EQ(w.bloc->state().selectedTask->status, "In Progress");
}

TEST_F(TasksBlocTest, LiveChangesPlaceRemoveAndClose) {
    w.start();
    w.loadUser({TaskFields{1, "To Do", "2026-05-01"}, TaskFields{2, "To Do", "2026-05-10"}, TaskFields{3, "Completed", "2026-05-02"}});
    // Task 1 is now in two lists, My Tasks and the reporter list, which the deletes further down
    // rely on.
    w.loadReporter({TaskFields{1, "To Do", "2026-05-01", kActor, kActor}});
    w.loadTeam({TaskFields{20, "To Do", {}, 30}});

    // An insert of a listed id emits nothing; a new one goes to its ordered place.
    w.record();
    w.bloc->add(TaskInsert{1, entity(TaskFields{1}), std::nullopt});
    w.settle();
    EXPECT_TRUE(w.states.empty());
    ASSERT_TRUE(w.run(TaskInsert{5, entity(TaskFields{5, "To Do", "2026-05-05"}), std::nullopt},
                      [&](const TasksFeaturesState&) { return w.ids(TaskTab::assigned).size() == 4; }));
    // Task 5 is due on 5 May, between task 1 on 1 May and task 2 on 10 May.
    EXPECT_EQ(w.ids(TaskTab::assigned), (QList<qint64>{1, 5, 2, 3}));

    // A reassigned task leaves My Tasks; a team member's task given to another member stays.
    ASSERT_TRUE(w.run(TaskUpdate{2, entity(TaskFields{2, "To Do", "2026-05-10", 31}), std::nullopt, std::nullopt},
                      [&](const TasksFeaturesState&) { return !w.ids(TaskTab::assigned).contains(2); }));
    ASSERT_TRUE(w.run(TaskUpdate{20, entity(TaskFields{20, "In Progress", {}, 31}), std::nullopt, std::nullopt},
                      [&](const TasksFeaturesState&) { return w.bloc->taskList(TaskTab::leader).at(0)->status == "In Progress"; }));
    // Assignee 31 kept the task in the team list, while 99 takes it out.
    ASSERT_TRUE(w.run(TaskUpdate{20, entity(TaskFields{20, "In Progress", {}, 99}), std::nullopt, std::nullopt},
                      [&](const TasksFeaturesState&) { return w.ids(TaskTab::leader).isEmpty(); }));

    // A delete naming another list keeps the details open; "team" names none: all lists, closed.
    w.bloc->add(SelectTask{*w.bloc->taskList(TaskTab::assigned).at(0)});
    // The delete names the reporter list, so only that copy of task 1 goes. My Tasks keeps its own
    // copy, and the details stay open.
    ASSERT_TRUE(w.run(TaskDelete{1, std::nullopt, QStringLiteral("reporter")},
                      [&](const TasksFeaturesState&) { return w.ids(TaskTab::reporter).isEmpty(); }));
    EXPECT_EQ(w.closer->closes, 0);
    EXPECT_TRUE(w.bloc->state().selectedTask.has_value());
    EXPECT_TRUE(w.ids(TaskTab::assigned).contains(1));
    ASSERT_TRUE(w.run(TaskDelete{1, LocalizedMessage{{"en", "Gone"}}, QStringLiteral("team")},
                      [](const TasksFeaturesState& s) { return !s.selectedTask; }));
    EXPECT_EQ(w.closer->closes, 1);
    ASSERT_EQ(w.closer->messages.size(), 1);
    // The delete brought only an English text, so the bloc fills in its own Arabic one.
    EXPECT_EQ(w.closer->messages[0], (std::pair<QString, QString>{"Gone", "تم حذف هذه المهمة."}));
    EXPECT_FALSE(w.ids(TaskTab::assigned).contains(1));
}

TEST_F(TasksBlocTest, AResubscriptionReloadsEachLoadedListOnce) {
    w.start();
    w.loadUser({TaskFields{1}});
    w.loadTeam({TaskFields{20, "To Do", {}, 30}});
    w.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage({TaskFields{1}, TaskFields{4}})));
    w.world.server.on("GET", "/api/tasks-team-list", answer(200, tasksPage({TaskFields{20, "To Do", {}, 30}})));
    w.bloc->add(TasksResubscribed{});
    // The new answer adds task 4, so a size of 2 shows that the reloaded list has arrived.
    ASSERT_TRUE(w.waitFor([&](const TasksFeaturesState&) { return w.ids(TaskTab::assigned).size() == 2; }));
    w.settle();
    int listCalls = 0;
    // Counts only requests without a query, which leaves out the priority list on the same
    // endpoint. The 2 expected below are the first load and one reload.
    for (const auto& r : w.requestsTo("/api/tasks-user-list")) listCalls += r.query.isEmpty();
    EXPECT_EQ(listCalls, 2);
    EXPECT_EQ(w.requestsTo("/api/tasks-team-list").size(), 2u);
    // The reporter list was never loaded, so a resubscription has nothing to refresh there.
    EXPECT_TRUE(w.requestsTo("/api/tasks-reporter-list").empty());
}

TEST(TasksEventTest, DescriptionsGiveLengthsNotTexts) {
    const QString secret = QStringLiteral("private words");
    TaskParams edit = editOf(3);
    edit.description = secret;
    const LocalMessage local{"id-1", secret, true, {}, MessageStatus::failed, {}};
    TaskEntity task = entity(TaskFields{3});
    task.name = secret;
    task.description = secret;
    // The text also sits in a message nested inside the task, so a description that printed the
    // task's comments would be caught.
    task.comments.localMessages.append(local);
    CommentEntity comment;
    comment.originalText = secret;
    TasksFeaturesState state;
    state.selectedTask = task;
    // The events cover the ways a text can travel: as a new comment, a resent message, an edit, a
    // live comment and a whole task.
    const std::vector<TasksEvent> events = {AddComment{CommentParams{3, secret, {}}}, AddComment{local},
                                            UpdateLocaleMsg{local, false},            EditTask{edit, "description"},
                                            ReceiveComment{3, 4, comment, "insert", {}}, TaskInsert{3, task, {}},
                                            TaskUpdate{3, task, {}, {}},              SelectTask{task}};
    for (const TasksEvent& event : events) EXPECT_FALSE(describe(event).contains(secret)) << describe(event).toStdString();
    EXPECT_FALSE(state.describe().contains(secret));
}
