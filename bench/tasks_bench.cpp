// The tasks feature's hot paths: decoding a page of tasks with their comments, a live update
// over three long lists, and appending a page to a long list.
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include "features/task_management/data/models/to_entity_extentions.h"
#include "features/task_management/view/state/task_list_ordering.h"
#include "features/task_management/view/state/tasks_state.h"

namespace {

// Builds task pages as JSON and long lists in memory, then times the decoder and the list helpers
// on them. comment, task and page nest into one response body, which BM_DecodeTasksPage decodes
// whole, while longValues decodes a single task and copies it as often as needed. longList wraps
// such copies with shareTask for the list benchmarks. The inputs are made before the timed loops,
// and their ids run upward from a chosen start, which decides how far two sets overlap.
QJsonObject comment(int id) {
    return QJsonObject{{"id", id},
                       {"commentator_id", QString::number(id % 7)},
                       {"commentator_name", "Commentator name"},
                       {"original_text", QStringLiteral("A comment of ordinary length, saying what was done. %1").arg(id)},
                       {"is_read_web", true},
                       {"is_read_app", false},
                       {"created_at", "2026-05-01T10:00:00.000000Z"},
                       {"updated_at", "2026-05-01T10:00:00.000000Z"}};
}

QJsonObject task(int id, int comments) {
    QJsonArray list;
    // Comment ids start at the task's id times 100: task 3 with ten comments has 300 to 309. Up to
    // 100 comments a task, ids stay distinct across the page.
    for (int c = 0; c < comments; ++c) list.append(comment(id * 100 + c));
    const QJsonObject person{{"id", 77}, {"name", "Sara Example"}, {"email", "sara@example.com"}};
    // The due day is 1 + id % 28, which stays within 1 to 28: id 30 gives 2026-05-03. status and
    // is_completed share the test id % 3 == 0 and so agree: task 3 is Completed with 1, task 4 is
    // To Do with 0.
    return QJsonObject{{"id", id},
                       {"created_at", "2026-04-01 09:00:00"},
                       {"updated_at", "2026-04-02 09:00:00"},
                       {"name", QStringLiteral("Task number %1 with a title").arg(id)},
                       {"description", QStringLiteral("A description of the work to do, two sentences long. %1").arg(id)},
                       {"due_date", QStringLiteral("2026-05-%1").arg(1 + id % 28, 2, 10, QChar('0'))},
                       {"status", id % 3 == 0 ? "Completed" : "To Do"},
                       {"reporter", person},
                       {"responsible", person},
                       {"creator", person},
                       {"priority", "high"},
                       {"is_completed", id % 3 == 0 ? 1 : 0},
                       {"type", "General"},
                       {"category", "Operations"},
                       {"has_more_comments", true},
                       {"attached_file", QJsonArray{QJsonObject{{"file_name", "a.pdf"},
                                                                {"view_url", "https://files.example/a.pdf"},
                                                                {"download_url", "https://files.example/a.pdf?d=1"}}}},
                       {"comments", QJsonObject{{"data", QJsonObject{{"comments", list},
                                                                     {"pagination", QJsonObject{{"per_page", 10},
                                                                                                {"next_cursor", "abc"},
                                                                                                {"has_more_pages", true}}}}}}},
                       {"is_approval", true},
                       {"can_edit", true}};
}

// Task ids run from 1 to tasks, so page(50, 10) carries 50 tasks and 500 comments.
QByteArray page(int tasks, int comments) {
    QJsonArray list;
    for (int i = 1; i <= tasks; ++i) list.append(task(i, comments));
    return QJsonDocument(QJsonObject{{"status", "success"},
                                     {"message", QJsonObject{{"en", "ok"}, {"ar", "تم"}}},
                                     {"data", QJsonObject{{"tasks", list},
                                                          {"pagination", QJsonObject{{"per_page", 50},
                                                                                     {"next_cursor", "n"},
                                                                                     {"has_more_pages", true}}}}}})
        .toJson(QJsonDocument::Compact);
}

QList<TaskEntity> longValues(int count, int firstId) {
    // One decoded task is the model for the whole list, which gives each entry the fields of a
    // real decode without a body of thousands of tasks. front() needs the one task that page(1, 0)
    // holds.
    const TasksResult decoded = toEntity(TasksResponse::fromMap(QJsonDocument::fromJson(page(1, 0)).object()));
    const TaskEntity model = decoded.tasksList.tasks.front();
    QList<TaskEntity> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        TaskEntity t = model;
        t.id = firstId + i;
        // The first two thirds are open and the rest done. For 5,000 the border is 10000 / 3 =
        // 3333: indexes 0 to 3332 are To Do, 3333 to 4999 Completed.
        t.status = i < count * 2 / 3 ? QStringLiteral("To Do") : QStringLiteral("Completed");
        // Dates span 300 days and then repeat: index 299 falls on 27 October, index 300 is back on
        // 1 January. Long lists therefore hold many equal dates.
        t.dueDate = QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(9, 0), Qt::UTC);  // as decoded
        list.append(std::move(t));
    }
    return list;
}

TaskRefs longList(int count, int firstId) {
    TaskRefs refs;
    for (const TaskEntity& t : longValues(count, firstId)) refs.append(shareTask(t));
    return refs;
}

// A 50-task page with 10 comments each: parsed, decoded and converted.
void BM_DecodeTasksPage(benchmark::State& state) {
    const QByteArray body = page(50, 10);
    state.counters["bytes"] = static_cast<double>(body.size());
    for (auto _ : state) {
        const TasksResult result = toEntity(TasksResponse::fromMap(QJsonDocument::fromJson(body).object()));
        // Using the size keeps the compiler from dropping the decode as work without effect.
        benchmark::DoNotOptimize(result.tasksList.tasks.size());
    }
}
BENCHMARK(BM_DecodeTasksPage)->Unit(benchmark::kMillisecond);

// A live update of one task held in three lists of 5,000: found, merged and re-placed in each,
// then the new state compared with the old as the state holder does before it emits.
void BM_LiveUpdateThreeLists(benchmark::State& state) {
    std::array<TaskRefs, 3> lists{longList(5000, 1), longList(5000, 1), longList(5000, 1)};
    // The ids start at 1, so index 2500 is task 2501. It lies in the To Do part, and the first
    // round turns it to In Progress.
    TaskEntity incoming = *lists[0].at(2500);
    TasksFeaturesState before;
    for (auto _ : state) {
        // The status flips each round, so the incoming task differs from the listed one every time
        // and the merge has a change to carry.
        incoming.status = incoming.status == u"To Do" ? QStringLiteral("In Progress") : QStringLiteral("To Do");
        TasksFeaturesState next = before;
        for (TaskRefs& list : lists) {
            // Looked up anew for each list and round, since replacing the task may move it. All
            // three lists hold the id, so a real index comes back, which at() requires.
            const qsizetype at = task_list_ordering::indexOfTask(list, incoming.id);
            // The merge gives a new value instead of editing the listed task, which the previous
            // state may still hold and which the comparison below needs unchanged.
            TaskEntity changed = task_list_ordering::mergedTask(*list.at(at), incoming, false);
            task_list_ordering::replaceTask(list, at, std::move(changed), nullptr, false);
        }
        TasksLoaded user, team, reporter;
        user.tasks = lists[0];
        team.tasks = lists[1];
        reporter.tasks = lists[2];
        next.userTasks = user;
        next.teamTasks = team;
        next.reporterTasks = reporter;
        benchmark::DoNotOptimize(next == before);
        // The first round compares with a newly made state, each later one with the state of the
        // round before it.
        before = std::move(next);
    }
}
BENCHMARK(BM_LiveUpdateThreeLists)->Unit(benchmark::kMicrosecond);

// A page of 20 appended to a list of 5,000, ids already listed left out.
void BM_AppendPageToLongList(benchmark::State& state) {
    const TaskRefs list = longList(5000, 1);
    // The list has ids 1 to 5000 and the page 4990 to 5009, so 4990 to 5000 are skipped and the
    // nine from 5001 to 5009 are new.
    const QList<TaskEntity> pageTasks = longValues(20, 4990);  // ten of them listed already
    for (auto _ : state) {
        // Each round starts from the same 5,000; appending to one list throughout would leave
        // nothing new after the first round.
        TaskRefs copy = list;
        benchmark::DoNotOptimize(task_list_ordering::appendNew(copy, pageTasks));
    }
}
BENCHMARK(BM_AppendPageToLongList)->Unit(benchmark::kMicrosecond);

}  // namespace
