/*
 * Runs the program's tasks repository end to end against a development tenant and checks that what
 * it reads, edits, uploads or is refused comes back in a form the program decodes. The fixture
 * signs in as an account, sends a request through the repository and, after a change, reads the
 * task again, so the change has to outlive its own answer. The tenant also counts what it did, and
 * the tests compare those counters with the requests they sent. The last test calls a tasks world
 * directly on a recording context, to look at the broadcasts themselves.
 */
#include "support/tenant/tasks_world.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QUrlQuery>
#include <functional>

#include "core/networking/multipart_form.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/task_management/data/datasources/remote_tasks_source.h"
#include "features/task_management/data/mappers/task_payload_decoder.h"
#include "features/task_management/data/repositories/tasks_repository_impl.h"
#include "support/tenant/landing_session.h"

namespace {

using test_support::await;

const DevelopmentTenant::Account kAdmin = DevelopmentTenant::administrator();
const DevelopmentTenant::Account kEmployee = DevelopmentTenant::employee();

// The program's tasks repository over its REST client, signed in to a real development tenant.
class TasksWorldTest : public ::testing::Test {
public:  // the cases of a table call the fixture
    TasksWorldTest() : session(tenant), repository(std::make_shared<RemoteTasksSourceImpl>(session.client)) {}

    // Later calls go out under this account until the next sign-in, so a test that switches people
    // must call this before the request it concerns. The fatal assertion needs a void function,
    // and it ends this helper, not the test that called it.
    void as(const DevelopmentTenant::Account& account) { ASSERT_TRUE(session.signIn(account)); }

    // Names other than "assigned" and "reporter" fall through to the team list. The result goes
    // back unchecked, because the refusal tests need the error and the other tests assert on it
    // themselves.
    Result<TasksResult> tab(const QString& which, const QString& query = {}) {
        const ApiPaginationParams params{std::nullopt, query};
        if (which == u"assigned") return await(repository.getUserTasks(params));
        if (which == u"reporter") return await(repository.getReporterTasks(params));
        return await(repository.getTeamTasks(params));
    }
    // Opens the details by a path suffix, so 101 becomes "/101". A failed read is recorded with
    // the id and the English error, then an empty entity is returned, so the caller can go on
    // comparing without touching a missing value.
    TaskEntity task(qint64 id) {
        const Result<ShowTaskEntity> shown = await(repository.showTask(QStringLiteral("/%1").arg(id)));
        EXPECT_TRUE(shown) << id << (shown ? "" : shown.error().en.toStdString());
        return shown ? shown->task : TaskEntity{};
    }
    // Only the task id and the fields written by the callback differ from a default TaskParams,
    // which lets a table case describe a single change as a small lambda.
    Result<UpdateTaskResult> edit(qint64 id, const std::function<void(TaskParams&)>& set) {
        TaskParams params;
        params.taskId = id;
        set(params);
        return await(repository.updateTask(params));
    }
    QJsonObject records() const { return tenant.module("tasks")->records(); }

    // The declaration order matters: the session is built from the tenant and the repository from
    // the session's client, so each must exist before the next and is destroyed after it.
    DevelopmentTenant tenant{DevelopmentTenant::Options{.items = 40, .categories = 4, .customers = 3}};
    LandingSession session;
    TasksRepositoryImpl repository;
};

TEST_F(TasksWorldTest, EveryTabHasTasksKeptOpenFirstForTheAdministratorAndTheEmployee) {
    struct Case {
        DevelopmentTenant::Account account;
        QString tab;
    };
    // The employee has no "team" case because she leads no team; the refusal table below expects
    // 403 for that request.
    for (const Case& c : {Case{kAdmin, "assigned"}, Case{kAdmin, "reporter"}, Case{kAdmin, "team"},
                          Case{kEmployee, "assigned"}, Case{kEmployee, "reporter"}}) {
        as(c.account);
        const Result<TasksResult> page = tab(c.tab, c.tab == u"reporter" ? QStringLiteral("?is_reporter=true") : QString());
        ASSERT_TRUE(page) << c.tab.toStdString() << " " << page.error().en.toStdString();
        const QList<TaskEntity>& tasks = page->tasksList.tasks;
        EXPECT_GE(tasks.size(), 3) << c.account.name.toStdString() << " " << c.tab.toStdString();
        // Open tasks must come first. The flag turns true at the first completed task and stays
        // so: To Do, In Progress, Completed passes, while Completed, To Do fails at the second
        // task.
        bool seenCompleted = false;
        for (const TaskEntity& t : tasks) {
            const qint64 id = c.account.userId;
            // The reporter tab is judged by who reported the task, the other two by who is
            // responsible for it. A missing id becomes 0.
            const qint64 related = c.tab == u"reporter" ? t.reporter->id.value_or(0) : t.responsible->id.value_or(0);
            // Compares two booleans, so one line covers both rules. In the assigned and reporter
            // tabs the related person must be the caller; in the team tab it must not be, as the
            // lead's own tasks stay out of it. A team task of user 9 read by the administrator
            // gives false on both sides and passes.
            EXPECT_EQ(related == id, c.tab != u"team") << c.tab.toStdString() << " " << t.id;
            EXPECT_FALSE(seenCompleted && !t.isCompletedStatus()) << "an open task after a completed one";
            seenCompleted = seenCompleted || t.isCompletedStatus();
        }
        EXPECT_TRUE(page->tasksList.departmentMembers.has_value());
    }
    // Every tab mixes open and completed work, in English and Arabic.
    as(kEmployee);
    // The mix is checked over the whole list, since a single task can't show it: at least one
    // completed task, one name containing an Arabic letter and one task that already carries
    // comments.
    const QList<TaskEntity> mine = tab("assigned")->tasksList.tasks;
    EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const TaskEntity& t) { return t.isCompletedStatus(); }));
    EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const TaskEntity& t) { return t.name.contains(u'ر'); }));
    EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const TaskEntity& t) { return !t.comments.comments.isEmpty(); }));
}

TEST_F(TasksWorldTest, ATabPagesByCursorAndTheServerFilters) {
    as(kAdmin);
    const QList<TaskEntity> whole = tab("team")->tasksList.tasks;
    // With a page size of 4, more than four tasks are needed for the cursor to be used at all.
    ASSERT_GT(whole.size(), 4);
    QList<qint64> paged;
    QString query = QStringLiteral("?per_page=4");
    // The bound keeps a cursor that never ends from hanging the test. Ten pages of four leave room
    // for 40 tasks.
    for (int pages = 0; pages < 10; ++pages) {
        const Result<TasksResult> page = tab("team", query);
        ASSERT_TRUE(page);
        for (const TaskEntity& t : page->tasksList.tasks) paged << t.id;
        // The cursor is read only after this check, because the next line dereferences it.
        if (!page->tasksList.pagination->hasMorePages) break;
        // The page size is sent again with the cursor, so the later pages are asked for in the
        // same size as the first.
        query = QStringLiteral("?cursor=") + *page->tasksList.pagination->nextCursor + QStringLiteral("&per_page=4");
    }
    QList<qint64> ids;
    for (const TaskEntity& t : whole) ids << t.id;
    // Comparing the lists as they stand catches a skipped task, a repeated one and a changed order
    // in one step. It relies on the request without a page size returning the whole team list at
    // once.
    EXPECT_EQ(paged, ids);

    // The filter query the program builds: values unescaped, spaces included.
    const Result<TasksResult> filtered = tab("team", "?filters[priority][]=high&filters[status][]=To Do&filters[status][]=In Progress");
    ASSERT_TRUE(filtered);
    // Without this, an empty answer would pass the loop below with nothing checked.
    ASSERT_FALSE(filtered->tasksList.tasks.isEmpty());
    for (const TaskEntity& t : filtered->tasksList.tasks) {
        EXPECT_EQ(t.priority, "high");
        // Two statuses were asked for, so the check is on the one left out rather than on a single
        // expected value.
        EXPECT_NE(t.status, "Completed");
    }
    const Result<TasksResult> assigned = tab("team", "?filters[assigned][]=6");
    ASSERT_TRUE(assigned);
    for (const TaskEntity& t : assigned->tasksList.tasks) EXPECT_EQ(t.responsible->id, 6);
    // The landing's priority query: open tasks, three at most.
    as(kEmployee);
    const Result<TasksResult> landing = tab("assigned", "?filters[status][]=To Do&filters[status][]=In Progress&per_page=3");
    ASSERT_TRUE(landing);
    // Exactly three shows that the limit was reached, so the employee must have at least three
    // open tasks in the seeded data.
    EXPECT_EQ(landing->tasksList.tasks.size(), 3);
}

TEST_F(TasksWorldTest, DetailsAndTheDropdownListsComeAsTheProgramDecodesThem) {
    as(kEmployee);
    const TaskEntity approval = task(104);
    EXPECT_EQ(approval.name, "Approve the shelf layout change");
    EXPECT_TRUE(approval.isApproval);
    // The decision has three states: no value while it is pending, true once approved and false
    // once rejected. Task 104 must still be pending here, and other tests rely on the same
    // starting state.
    EXPECT_FALSE(approval.isApproved.has_value());
    ASSERT_EQ(approval.attachedFile.size(), 1);
    EXPECT_EQ(approval.attachedFile.front()->fileName, "shelf-plan.pdf");
    EXPECT_EQ(approval.reporter->name, kAdmin.name);
    EXPECT_TRUE(approval.dueDate.has_value());

    const Result<TaskDropdownResults> lists = await(repository.getTaskDropdowns());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->dropdownsLists.statuses.size(), 3);
    EXPECT_EQ(lists->dropdownsLists.priorities.size(), 3);
    EXPECT_EQ(lists->dropdownsLists.departmentMembers.size(), 4);
    // Looks the label up by its key in the list just received, so this checks the Arabic text the
    // tenant sent together with the program's own lookup.
    EXPECT_EQ(TaskEntity::getLocalizedValue("inventory", lists->dropdownsLists.types, "x", true), "المخزون");
}

TEST_F(TasksWorldTest, EachEditChangesTheNextRead) {
    // Pairs one edit with the way to recognise it afterwards. The same predicate judges both the
    // edit's answer and a fresh read.
    struct Case {
        const char* what;
        DevelopmentTenant::Account account;
        qint64 id;
        std::function<void(TaskParams&)> set;
        std::function<bool(const TaskEntity&)> shows;
    };
    // The cases share one tenant and run in order, so their effects add up. Task 113 gets a new
    // responsible and then a new reporter, and the approval of 104 is needed after the loop. Some
    // values come back in another case than they were sent: "High" reads as "high" and
    // "maintenance" as "Maintenance", so the predicates use the stored form. The due date is
    // compared as local time, which is what a QDateTime built from a date and a time means.
    const Case cases[] = {
        {"status", kEmployee, 101, [](TaskParams& p) { p.status = "In Progress"; },
         [](const TaskEntity& t) { return t.status == u"In Progress" && !t.isCompleted; }},
        {"completed", kEmployee, 102, [](TaskParams& p) { p.status = "Completed"; },
         [](const TaskEntity& t) { return t.isCompleted && t.completedAt.has_value(); }},
        {"due date", kAdmin, 101, [](TaskParams& p) { p.dueDate = "2027-01-15 10:30:00"; },
         [](const TaskEntity& t) { return t.dueDate == QDateTime(QDate(2027, 1, 15), QTime(10, 30)); }},
        {"priority", kAdmin, 105, [](TaskParams& p) { p.priority = "High"; },
         [](const TaskEntity& t) { return t.priority == u"high"; }},
        {"description", kAdmin, 105, [](TaskParams& p) { p.description = "زينة رمضان على الواجهة"; },
         [](const TaskEntity& t) { return t.description == u"زينة رمضان على الواجهة"; }},
        {"type", kAdmin, 111, [](TaskParams& p) { p.type = "maintenance"; },
         [](const TaskEntity& t) { return t.type == u"Maintenance"; }},
        {"assignee", kAdmin, 113, [](TaskParams& p) { p.assignedTo = 9; },
         [](const TaskEntity& t) { return t.responsible->id == 9; }},
        {"reporter", kAdmin, 113, [](TaskParams& p) { p.reporterId = 6; },
         [](const TaskEntity& t) { return t.reporter->id == 6; }},
        {"approve", kEmployee, 104, [](TaskParams& p) { p.isApproved = true; },
         [](const TaskEntity& t) { return t.isApproved == true; }},
        {"reject", kAdmin, 107, [](TaskParams& p) { p.isApproved = false; },
         [](const TaskEntity& t) { return t.isApproved == false; }},
    };
    for (const Case& c : cases) {
        as(c.account);
        const Result<UpdateTaskResult> answer = edit(c.id, c.set);
        ASSERT_TRUE(answer) << c.what << ": " << answer.error().en.toStdString();
        // The answer alone could be a mere echo of the request; the second check asks again, so
        // the change must have been stored.
        EXPECT_TRUE(c.shows(answer->task)) << c.what << " in the answer";
        EXPECT_TRUE(c.shows(task(c.id))) << c.what << " in the next read";
    }
    // The employee now finds the reassigned task in her list, and the approved one can be completed.
    as(kEmployee);
    const QList<TaskEntity> mine = tab("assigned")->tasksList.tasks;
    EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const TaskEntity& t) { return t.id == 113; }));
    // This works only because the "approve" case ran first. An undecided approval task is refused
    // here, as the refusal table shows for the same id.
    EXPECT_TRUE(edit(104, [](TaskParams& p) { p.status = "Completed"; }));
    const QJsonObject figures = records();
    // The counters sum to the eleven edits sent. Moved: the "status" and "completed" cases and the
    // completion of 104 just above. Edited: due date, priority, description, type, assignee and
    // reporter. The two decisions are counted apart and not as edits.
    EXPECT_EQ(figures.value("moved").toInt(), 3);
    EXPECT_EQ(figures.value("approved").toInt(), 1);
    EXPECT_EQ(figures.value("rejected").toInt(), 1);
    EXPECT_EQ(figures.value("edited").toInt(), 6);
    EXPECT_EQ(figures.value("duplicated").toInt(), 0);
}

TEST_F(TasksWorldTest, WhatTheServerRefusesComesBackBilingualAndChangesNothing) {
    // The call receives the fixture as an argument, so a case can be plain data and still use the
    // signed-in repository. It returns no value when the request was accepted, which fails the
    // test.
    struct Case {
        const char* what;
        DevelopmentTenant::Account account;
        std::function<std::optional<Failure>(TasksWorldTest&)> call;
        int status;
        QString en;
    };
    // Generic, because the calls return different Result types; it reduces them to the one
    // optional Failure that the table holds.
    auto failed = [](const auto& result) { return result ? std::nullopt : std::optional(result.error()); };
    // Builds the call for an edit case. The id and the callback are captured by value, since the
    // returned lambda is run later from the table, when the arguments of this call are gone.
    auto editing = [failed](qint64 id, std::function<void(TaskParams&)> set) {
        return [failed, id, set](TasksWorldTest& t) { return failed(t.edit(id, set)); };
    };
    // Shared by two cases: a task that never needed approval and one already decided get the same
    // answer.
    const QString notAwaiting = QStringLiteral("The task is not awaiting approval.");
    // A request the person has no right to make expects 403, a value or step the task does not
    // allow expects 422. The cases lean on one another's refusal: if the administrator's approval
    // of 104 went through, completing it in the next case would no longer be refused.
    const Case cases[] = {
        {"approve a plain task", kEmployee, editing(101, [](TaskParams& p) { p.isApproved = true; }), 422, notAwaiting},
        {"approve a decided task", kEmployee, editing(106, [](TaskParams& p) { p.isApproved = true; }), 422, notAwaiting},
        {"approve another's task", kAdmin, editing(104, [](TaskParams& p) { p.isApproved = true; }), 403,
         "Only the task's responsible may approve or reject it."},
        {"complete before approval", kEmployee, editing(104, [](TaskParams& p) { p.status = "Completed"; }), 422,
         "The task needs an approval decision before it can be completed."},
        {"reopen a completed approval", kAdmin, editing(109, [](TaskParams& p) { p.status = "To Do"; }), 422,
         "A completed task of this kind cannot be reopened."},
        {"unknown status", kAdmin, editing(101, [](TaskParams& p) { p.status = "Done"; }), 422, "The selected status is invalid."},
        {"priority by the assignee", kEmployee, editing(101, [](TaskParams& p) { p.priority = "low"; }), 403,
         "Only the team lead or the reporter may change this task."},
        {"due date not as sent", kAdmin, editing(101, [](TaskParams& p) { p.dueDate = "15/01/2027"; }), 422,
         "The due date must be a date and time (yyyy-MM-dd HH:mm:ss)."},
        {"unknown assignee", kAdmin, editing(101, [](TaskParams& p) { p.assignedTo = 999; }), 422, "The selected user is invalid."},
        {"type of a decided task", kAdmin, editing(109, [](TaskParams& p) { p.type = "General"; }), 422,
         "The type of this task cannot be changed."},
        {"another person's task", kEmployee,
         [failed](TasksWorldTest& t) { return failed(await(t.repository.showTask("/111"))); }, 403, "You may not open this task."},
        {"a task that is gone", kAdmin,
         [failed](TasksWorldTest& t) { return failed(await(t.repository.showTask("/9999"))); }, 404, "Resource not found"},
        {"team tasks without a team", kEmployee, [failed](TasksWorldTest& t) { return failed(t.tab("team")); }, 403,
         "You do not lead a team."},
        {"an empty comment", kEmployee,
         [failed](TasksWorldTest& t) { return failed(await(t.repository.addComment(CommentParams{101, "   ", {}}))); }, 422,
         "The message field is required."},
        {"a mention of nobody", kEmployee,
         [failed](TasksWorldTest& t) { return failed(await(t.repository.addComment(CommentParams{101, "Hi", {404}}))); },
         422, "A mentioned user is not known."},
    };
    as(kAdmin);
    // Taken and later repeated as the administrator, so a difference between the two reads comes
    // from the calls in between and not from the reader.
    const TaskEntity before = task(101);
    for (const Case& c : cases) {
        as(c.account);
        const std::optional<Failure> failure = c.call(*this);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->statusCode, c.status) << c.what;
        // The English text is matched word for word. The Arabic one only has to be present and
        // different, which rules out English copied into both fields.
        EXPECT_EQ(failure->en, c.en) << c.what;
        EXPECT_FALSE(failure->ar.isEmpty()) << c.what;
        EXPECT_NE(failure->ar, failure->en) << c.what;
    }
    as(kAdmin);
    const TaskEntity after = task(101);
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.priority, before.priority);
    EXPECT_EQ(after.dueDate, before.dueDate);
    // Covers the two comment cases, the blank message and the unknown mention: neither may leave a
    // comment behind.
    EXPECT_EQ(after.comments.comments.size(), before.comments.comments.size());
    // The count follows the table, so a new case needs no change here. It includes refused reads
    // as well as refused edits, and it holds only while the other reads of this test succeed. The
    // unknown token is tried after it, which keeps that request out of the count.
    EXPECT_EQ(records().value("refused").toInt(), static_cast<int>(std::size(cases)));

    // A token the tenant never gave is answered 401.
    session.useUnknownToken();
    const Result<TasksResult> stranger = tab("assigned");
    ASSERT_FALSE(stranger);
    EXPECT_EQ(stranger.error().statusCode, 401);
}

TEST_F(TasksWorldTest, ACommentShowsInTheNextReadsAndTheCommentPagesFollowTheirCursor) {
    as(kEmployee);
    const Result<CommentEntity> added = await(repository.addComment(CommentParams{101, "  Fridge restocked, 40 bottles.  ", {5}}));
    ASSERT_TRUE(added) << added.error().en.toStdString();
    // The tenant trims the spaces around the text before it stores it, and the answer already
    // shows the stored form.
    EXPECT_EQ(added->originalText, "Fridge restocked, 40 bottles.");
    EXPECT_EQ(added->commentatorId, QString::number(kEmployee.userId));
    const TaskEntity shown = task(101);
    ASSERT_FALSE(shown.comments.comments.isEmpty());
    EXPECT_EQ(shown.comments.comments.front().id, added->id);

    // More comments than a task carries: the rest come by the cursor it gives.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(await(repository.addComment(CommentParams{101, QStringLiteral("Note %1").arg(i), {}})));
    const TaskEntity busy = task(101);
    // Task 101 now has 15 comments, but its details carry a fixed number of the newest and a
    // cursor for the rest.
    EXPECT_EQ(busy.comments.comments.size(), TasksWorld::kEmbeddedComments);
    ASSERT_TRUE(busy.comments.pagination->hasMorePages);
    // Starts with the comments carried by the task and appends page after page, so the cursor must
    // continue exactly where the embedded ones stop.
    QList<qint64> ids;
    for (const CommentEntity& c : busy.comments.comments) ids << c.id;
    std::optional<QString> cursor = busy.comments.pagination->nextCursor;
    while (cursor) {
        const Result<Comments> page =
            await(repository.getComments(ApiPaginationParams{std::nullopt, QStringLiteral("/101/comments?cursor=") + *cursor}));
        ASSERT_TRUE(page);
        for (const CommentEntity& c : page->comments) ids << c.id;
        // The last page ends the loop by clearing the cursor, whatever its own cursor field holds.
        cursor = page->pagination->hasMorePages ? page->pagination->nextCursor : std::nullopt;
    }
    // A gap at the seam between two pages would make the total smaller, a repeated comment would
    // make it larger.
    EXPECT_EQ(ids.size(), 12 + 1 + 2);  // the new ones and the two the task was seeded with
    EXPECT_EQ(ids.front(), busy.comments.comments.front().id);
    // Read backwards the ids must rise, so from the front they fall: 15, 14, 13 is read as 13, 14,
    // 15 and passes.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend())) << "newest first";
    // The literal "null" as cursor asks for the first page, which has its own size, separate from
    // the number embedded in the details.
    const Result<Comments> first = await(repository.getComments(ApiPaginationParams{std::nullopt, "/101/comments?cursor=null"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->comments.size(), TasksWorld::kCommentsPerPage);
    // One comment plus the twelve notes; the two seeded ones were not sent and are not counted.
    EXPECT_EQ(records().value("commented").toInt(), 13);

    // The same comment sent twice at once counts as a duplicate.
    ASSERT_TRUE(await(repository.addComment(CommentParams{101, "Twice", {}})));
    ASSERT_TRUE(await(repository.addComment(CommentParams{101, "Twice", {}})));
    // Both sends are accepted, and only the second counts as a repeat. The numbered notes above
    // have different texts and add nothing.
    EXPECT_EQ(records().value("duplicated").toInt(), 1);
}

TEST_F(TasksWorldTest, AMultipartUploadAttachesItsFileAndTheTaskLinksToItsBytes) {
    as(kAdmin);
    const QByteArray bytes = "%PDF-1.4\nreceipt of the supplier\n%%EOF\n";
    MultipartForm form;
    form.addField("task_id", "113").addField("priority", "high");
    // The file name carries a path, and the stored name checked below keeps only its last part,
    // with the space intact.
    form.addFile(MultipartFile{"attached_file[]", "../../delivery note.pdf", bytes, {}, "application/pdf"});
    RestCallOptions options;
    options.body = form;
    // Posts through the session's REST client instead of the repository, so the test decides
    // exactly which fields and file parts are in the form.
    const HttpResponse answer = await(session.client->post(QStringLiteral("api/tasks-update/113"), std::move(options)));
    EXPECT_EQ(answer.statusCode, 200);
    const TaskEntity shown = task(113);
    // The text field of the form must take effect along with the file, not be dropped because an
    // upload came with it.
    EXPECT_EQ(shown.priority, "high");
    ASSERT_EQ(shown.attachedFile.size(), 1);
    EXPECT_EQ(shown.attachedFile.front()->fileName, "delivery note.pdf");
    EXPECT_EQ(records().value("uploaded").toInt(), 1);

    // The file's address gives its bytes; without its signature it gives nothing.
    TestTransport network;
    // The view address is fetched as the tenant wrote it, so this transport must be told which
    // server answers for the tenant's name.
    network.mapTenant(QString::fromLatin1(DevelopmentTenant::kTenant), tenant.server());
    // Sends a bare request with no session, so the address alone has to grant access. The status
    // and the body are read once the reply has finished and before it is handed to deleteLater,
    // because the caller owns a QNetworkReply.
    auto fetch = [&network](const QUrl& url) {
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        test_support::waitUntil([reply] { return reply->isFinished(); });
        const auto result = std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
        reply->deleteLater();
        return result;
    };
    const QUrl view(shown.attachedFile.front()->viewUrl);
    // Compares the body byte for byte with what was uploaded, so a change made while storing or
    // sending it would show.
    EXPECT_EQ(fetch(view), std::make_pair(200, bytes));
    QUrl unsigned_ = view;
    // An empty query drops the signature and leaves the path as it was, so the 403 can only come
    // from the missing signature.
    unsigned_.setQuery(QString());
    EXPECT_EQ(fetch(unsigned_).first, 403);
}

TEST_F(TasksWorldTest, ANewTaskAndACommentAreBroadcastAsTheProgramDecodesThem) {
    // This world is separate from the fixture's tenant and signed-in session. Its requests are
    // direct calls, and its counters start from nothing.
    RecordingTenantContext recorded(tenant);
    TasksWorld world(recorded.context);
    const auto created = world.control("new_task", {{"user_id", 9}, {"name", "Unload the water pallets"},
                                                    {"priority", "high"}, {"due_date", "2027-02-01 09:00:00"}});
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 200);
    const qint64 id = bodyOf(*created).value("task").toObject().value("id").toInteger();
    // This is a copy, so the iterator found in it stays valid when the recorder is cleared further
    // down.
    const auto sent = recorded.sent();
    ASSERT_FALSE(sent.empty());
    // One change may be broadcast to several people, so the message is looked up by channel
    // instead of by position.
    const auto toEmployee = std::find_if(sent.begin(), sent.end(), [&](const auto& s) { return s.channel == world.channelOf(9); });
    ASSERT_NE(toEmployee, sent.end());
    EXPECT_EQ(toEmployee->channel, "private-notify.demo.9");
    EXPECT_EQ(toEmployee->event, QString::fromLatin1(realtime_frames::kBroadcastNotification));
    EXPECT_EQ(toEmployee->data.value("feature_type").toString(), "task-info");
    EXPECT_EQ(toEmployee->data.value("opt").toString(), "insert");
    // The task id travels as a string in this event, while the comment event below carries it as a
    // number.
    EXPECT_EQ(toEmployee->data.value("task_id").toString(), QString::number(id));
    EXPECT_EQ(toEmployee->data.value("related_to").toString(), "assigned");
    // The payload goes through the program's own decoder, so a field it cannot read fails here and
    // not only in the running program.
    const auto decoded = task_payload_decoder::task(toEmployee->data.value("task").toObject());
    ASSERT_TRUE(decoded) << decoded.error().toStdString();
    EXPECT_EQ(decoded->name, "Unload the water pallets");
    EXPECT_EQ(decoded->responsible->id, 9);
    EXPECT_EQ(world.records().value("created").toInt(), 1);

    // The new task is in the employee's list at its place, and her comment reaches the reporter.
    const TenantCaller employee{kEmployee, false};
    const auto list = world.answer(tenantRequest("GET", "/api/tasks-user-list"), employee);
    ASSERT_TRUE(list);
    const QJsonArray tasks = bodyOf(*list).value("data").toObject().value("tasks").toArray();
    EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(), [id](const QJsonValue& t) { return t.toObject().value("id").toInteger() == id; }));
    // Drops the broadcasts of the new task, so what is found next was caused by the comment.
    recorded.clear();
    const auto comment = world.answer(
        tenantRequest("POST", QStringLiteral("/api/tasks-add-comment/%1/comments").arg(id),
                      {{"task_id", id}, {"message", "Done by noon"}, {"mentioned_user_ids", QJsonArray{}}}),
        employee);
    ASSERT_TRUE(comment);
    ASSERT_EQ(comment->status, 200);
    const auto toReporter = recorded.sent();
    const auto admin = std::find_if(toReporter.begin(), toReporter.end(),
                                    [&](const auto& s) { return s.channel == world.channelOf(kAdmin.userId); });
    ASSERT_NE(admin, toReporter.end());
    EXPECT_EQ(admin->data.value("feature_type").toString(), "task-comment");
    // The types are part of the contract: in a comment event the task id is a number and the
    // comment id a string.
    EXPECT_TRUE(admin->data.value("task_id").isDouble());
    EXPECT_TRUE(admin->data.value("comment_id").isString());
    const auto said = task_payload_decoder::comment(admin->data.value("comment"));
    ASSERT_TRUE(said);
    EXPECT_EQ(said->originalText, "Done by noon");

    // A caller the tenant does not know is answered 401, a store device without a user 403.
    EXPECT_EQ(world.answer(tenantRequest("GET", "/api/tasks-user-list"), TenantCaller{})->status, 401);
    EXPECT_EQ(world.answer(tenantRequest("GET", "/api/tasks-user-list"), TenantCaller{std::nullopt, true})->status, 403);
    // A path of another module gets no answer at all, which is different from a refusal with a
    // status.
    EXPECT_FALSE(world.answer(tenantRequest("GET", "/api/list-stock"), employee));
}

}  // namespace
