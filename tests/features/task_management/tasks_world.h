/*
 * Provides the task tests with JSON bodies in the server's shape and with a world that runs the
 * real task stack against a loopback server. A test queues an answer, sends an event to the state
 * holder, and the request goes through use case, repository and remote source to the server and
 * comes back as a new state. The holder does not exist until start is called, and the members that
 * wait, load, record or list ids need it. The JSON builders stand alone and also serve the model
 * tests.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <memory>

#include "core/helpers/clock.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/task_management/data/datasources/remote_tasks_source.h"
#include "features/task_management/data/repositories/tasks_repository_impl.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "support/sign_in_world.h"
#include "support/test_transport.h"

namespace tasks_test {

using test_support::answer;

// Compact, so that bodies carry no layout.
inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A body that is not a valid JSON object gives an empty object, so a broken fixture shows up as
// missing fields and not as a parse error.
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The signed-in user's id in the tenant "acme" (the sign-in answer's user_id).
inline constexpr qint64 kActor = 77;

inline QJsonObject user(qint64 id, const QString& name = QStringLiteral("Someone")) {
    return QJsonObject{{"id", id}, {"name", name}, {"email", QStringLiteral("u%1@example.com").arg(id)}};
}

// The defaults make an open task of the signed-in user, reported by someone else. A test names
// just the fields it is about.
struct TaskFields {
    qint64 id = 1;
    QString status = QStringLiteral("To Do");
    QString due = {};  // "yyyy-MM-dd", none when empty
    qint64 responsible = kActor;
    qint64 reporter = 5;
    QString priority = QStringLiteral("high");
    QString type = QStringLiteral("General");
    // Any JSON value, so a test can pass a bare array, a paged object or a wrong shape.
    QJsonValue comments = QJsonArray();
    // Unset means the key is absent from the JSON, which the decoder must tell apart from false;
    // the same goes for isApproved.
    std::optional<bool> hasMoreComments = {};
    std::optional<bool> isApproved = {};
};

inline QJsonObject taskJson(const TaskFields& s) {
    // is_completed is derived from the status and written as 1 or 0, while is_approval is a real
    // boolean, so both forms pass through the decoder.
    QJsonObject task{{"id", s.id},
                     {"name", QStringLiteral("Task %1").arg(s.id)},
                     {"description", QStringLiteral("About %1").arg(s.id)},
                     {"status", s.status},
                     {"priority", s.priority},
                     {"type", s.type},
                     {"is_completed", s.status == u"Completed" ? 1 : 0},
                     {"is_approval", true},
                     {"reporter", user(s.reporter)},
                     {"responsible", user(s.responsible)},
                     {"comments", s.comments},
                     {"can_edit", true}};
    // The date gets a fixed time: "2026-05-05" is sent as "2026-05-05 09:00:00".
    if (!s.due.isEmpty()) task.insert("due_date", s.due + QStringLiteral(" 09:00:00"));
    if (s.hasMoreComments) task.insert("has_more_comments", *s.hasMoreComments);
    if (s.isApproved) task.insert("is_approved", *s.isApproved);
    return task;
}

// has_more_pages follows from the cursor, so the two cannot contradict each other here;
// commentsPage takes them separately for the tests that need a contradiction.
inline QJsonObject cursorPage(const std::optional<QString>& next, int perPage = 15) {
    QJsonObject page{{"per_page", perPage}, {"has_more_pages", next.has_value()}};
    if (next) page.insert("next_cursor", *next);
    return page;
}

inline QByteArray tasksPage(const QList<TaskFields>& tasks, const std::optional<QString>& next = std::nullopt) {
    QJsonArray array;
    for (const TaskFields& t : tasks) array.append(taskJson(t));
    return json(QJsonObject{{"status", "success"},
                            {"message", QJsonObject{{"en", "Loaded"}, {"ar", "تم"}}},
                            {"data", QJsonObject{{"tasks", array}, {"pagination", cursorPage(next)}}}});
}

// The author's id is sent as text although the other ids are numbers. The model tests check
// against the fixed created_at, so changing it means changing them.
inline QJsonObject commentJson(qint64 id, const QString& text = QStringLiteral("Hello"), qint64 author = 9) {
    return QJsonObject{{"id", id},
                       {"commentator_id", QString::number(author)},
                       {"commentator_name", "Ali"},
                       {"original_text", text},
                       {"created_at", "2026-05-01T10:00:00.000000Z"},
                       {"updated_at", "2026-05-01T10:00:00.000000Z"}};
}

inline QByteArray commentsPage(const QList<qint64>& ids, const std::optional<QString>& next, bool more) {
    QJsonArray array;
    for (qint64 id : ids) array.append(commentJson(id));
    // next and more are independent: a cursor together with more = false is a valid call.
    QJsonObject page{{"per_page", 10}, {"has_more_pages", more}};
    if (next) page.insert("next_cursor", *next);
    return json(QJsonObject{{"data", QJsonObject{{"comments", array}, {"pagination", page}}}});
}

inline QByteArray showAnswer(const TaskFields& task) {
    // The message has to be an object; a plain text there fails the envelope.
    return json(QJsonObject{{"status", "success"}, {"message", QJsonObject{{"en", "ok"}}}, {"data", taskJson(task)}});
}

inline QByteArray dropdownsAnswer(const QList<qint64>& members) {
    QJsonArray people;
    for (qint64 id : members) people.append(user(id));
    // Differs from the other answers: status is a boolean and the lists sit under "dropdowns", not
    // "data".
    return json(QJsonObject{
        {"status", true},
        {"message", QJsonObject{{"en", "ok"}}},
        {"dropdowns", QJsonObject{{"statuses", QJsonArray{QJsonObject{{"en", "To Do"}, {"ar", "للتنفيذ"}}}},
                                  {"priorities", QJsonArray{QJsonObject{{"en", "high"}, {"ar", "عالية"}}}},
                                  {"types", QJsonArray{}},
                                  {"categories", QJsonArray{}},
                                  {"department_members", people}}}});
}

// An edit of one task, its fields to be set.
inline TaskParams editOf(qint64 id) {
    // Everything but the id stays unset, so the request body has just task_id until a test sets
    // more.
    TaskParams params;
    params.taskId = id;
    return params;
}

// A closer that records what a live delete asked of the screen.
class FakeCloser final : public TaskViewCloser {
public:
    // Counted rather than stored as a flag, so that closing twice is noticed.
    void closeTaskView() override { ++closes; }
    void showMessage(const QString& en, const QString& ar) override { messages.append({en, ar}); }
    int closes = 0;
    QList<std::pair<QString, QString>> messages;
};

// The tasks stack over the real session and REST client (SignInWorld): the remote source, the
// repository, the use cases, a manual clock, a fake closer and, on demand, the state holder.
class TasksWorld {
public:
    TasksWorld() {
        // The source takes the client of the sign-in world, and the use cases below share one
        // repository, so requests go through the same session.
        remote = std::make_shared<RemoteTasksSourceImpl>(world.client);
        repository = std::make_shared<TasksRepositoryImpl>(remote);
        useCases = TasksBloc::UseCases{std::make_shared<AddCommentUsecase>(repository),
                                       std::make_shared<FetchCommentUseCase>(repository),
                                       std::make_shared<ReporterTasksUsecase>(repository),
                                       std::make_shared<ShowTaskUsecase>(repository),
                                       std::make_shared<TaskDropdownsUsecase>(repository),
                                       std::make_shared<TeamTasksUsecase>(repository),
                                       std::make_shared<UpdateTaskUsecase>(repository),
                                       std::make_shared<UserTasksUsecase>(repository)};
        // Registered before any holder exists, because start waits for the dropdown values without
        // sending an event for them.
        world.server.on("GET", "/api/tasks-info", answer(200, dropdownsAnswer({kActor, 30, 31})));
    }
    ~TasksWorld() {
        // The holder is closed while the other members are still alive; the pointer is empty if
        // start was not called.
        if (bloc) bloc->close();
    }

    void signIn() {
        // A session that a test has already started is kept.
        if (!world.session) world.startSession();
        const TenantEntity acme = toEntity(TenantMapper::fromJson(test_support::tenantJson("acme", "Acme")));
        // The 5 is the account's own id; in the tenant the user is kActor, 77, and the tasks refer
        // to that one.
        world.session->add(AppSessionSignedIn{UserInfo{5, "Sara", {}, {}}, {acme}});
        // The snapshot appears some time after the event is added, so wait for it before a holder
        // is built on the session.
        EXPECT_TRUE(test_support::waitUntil([&] { return world.session->currentSnapshot() != nullptr; }));
        EXPECT_TRUE(world.settle());
    }

    // Signs in, makes the holder and waits for its dropdown values.
    TasksBloc& start(bool withDropdowns = true) {
        signIn();
        // The session must be signed in by now. The holder gets the manual clock and the fake
        // closer, through which tests steer time and see what was asked of the screen.
        bloc = std::make_shared<TasksBloc>(useCases, world.session, clock, closer);
        // With false the holder is returned at once and its dropdown values may still be loading.
        if (withDropdowns) {
            EXPECT_TRUE(waitFor([](const TasksFeaturesState& s) { return isLoaded(s.taskDropdowns); }));
        }
        return *bloc;
    }

    // Gives false if the state never got there in time, so callers should check the result.
    bool waitFor(const std::function<bool(const TasksFeaturesState&)>& done) {
        return test_support::waitUntil([&] { return done(bloc->state()); });
    }
    // Adds the event and waits until the state satisfies `done`.
    bool run(TasksEvent event, const std::function<bool(const TasksFeaturesState&)>& done) {
        // The wait looks at the state, not at whether this event was handled. Pick a condition
        // that does not hold before the event, or run can return too early.
        bloc->add(std::move(event));
        return waitFor(done);
    }
    // Until the answers in flight and the posted events have all been handled.
    void settle() { EXPECT_TRUE(world.settleRequests()); }

    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const {
        std::vector<LoopbackHttpServer::Request> found;
        // Paths must match exactly, and the copies keep the order of the server's list.
        for (const auto& r : world.server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }

    // Every state the holder emits from now on.
    void record() {
        // Call it after start, and once: a second call would store each state twice. The
        // connection ends with the holder.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { states.push_back(bloc->state()); });
    }

    // Loads the first page of a list with the tasks and waits for it.
    void loadUser(const QList<TaskFields>& tasks, const std::optional<QString>& next = std::nullopt) {
        // The answer is queued before the event that triggers the request. A cursor in next tells
        // the holder that another page follows.
        world.server.onNext("GET", "/api/tasks-user-list", answer(200, tasksPage(tasks, next)));
        EXPECT_TRUE(run(GetUserTasks{std::nullopt, false, true},
                        [](const TasksFeaturesState& s) { return isLoaded(s.userTasks); }));
    }
    void loadReporter(const QList<TaskFields>& tasks) {
        // Built without a cursor, so this list, like the team list, is complete after one page.
        world.server.onNext("GET", "/api/tasks-reporter-list", answer(200, tasksPage(tasks)));
        EXPECT_TRUE(run(GetReporterTasks{std::nullopt, false},
                        [](const TasksFeaturesState& s) { return isLoaded(s.reporterTasks); }));
    }
    void loadTeam(const QList<TaskFields>& tasks) {
        world.server.onNext("GET", "/api/tasks-team-list", answer(200, tasksPage(tasks)));
        EXPECT_TRUE(run(GetTeamTasks{std::nullopt, false},
                        [](const TasksFeaturesState& s) { return isLoaded(s.teamTasks); }));
    }

    QList<qint64> ids(TaskTab tab) const {
        QList<qint64> out;
        // Keeps the order in which the tab shows its tasks, so tests can check sorting and not
        // just content.
        for (const TaskRef& t : bloc->taskList(tab)) out.append(t->id);
        return out;
    }

    // Declared first and so destroyed last: session, client and server outlive the holder and the
    // stack built on them.
    test_support::SignInWorld world;
    ManualClock clock;
    std::shared_ptr<FakeCloser> closer = std::make_shared<FakeCloser>();
    std::shared_ptr<RemoteTasksSourceImpl> remote;
    std::shared_ptr<TasksRepositoryImpl> repository;
    TasksBloc::UseCases useCases;
    std::shared_ptr<TasksBloc> bloc;
    // Filled after record is called and not emptied here; a test that wants a fresh start clears
    // it.
    std::vector<TasksFeaturesState> states;
};

// A task entity as a live message brings it.
inline TaskEntity entity(const TaskFields& fields);

}  // namespace tasks_test

#include "features/task_management/data/models/to_entity_extentions.h"

// Goes through the same mapper as a REST answer, so an entity made here equals what decoding that
// JSON yields, apart from its people, who are new objects each time. The definition stands below
// the include because it needs TaskModelMapper.
inline TaskEntity tasks_test::entity(const TaskFields& fields) { return toEntity(TaskModelMapper::fromMap(taskJson(fields))); }
