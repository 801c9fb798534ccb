// The task screens: a tab switch over three lists of 2,000 tasks (and a live change of one task),
// twenty cards appended to a long list, and a task's 500 comments shown.
//
// Targets 16, 16, 5 and 40 ms. Back to back at a load about 30 (medians of five): before the cards
// kept their shaped texts and pictures and the scope lookups skipped ancestors without the key,
// 14.6, 18.0, 22.1 and 10.7 ms; after, 2.1, 1.9, 4.0 and 9.7 ms. A card measures and shapes its
// texts once per task and width; a layout or paint reads the theme, language and lists once.
#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>

#include "core/helpers/clock.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_section.h"
#include "features/task_management/view/widget/tasks_view.h"

namespace {

TaskRefs tasks(int first, int count) {
    TaskRefs out;
    for (int i = 0; i < count; ++i) {
        TaskEntity t;
        t.id = first + i;
        t.name = QStringLiteral("Restock the cold shelf %1").arg(first + i);
        t.description = QStringLiteral("Check the dates and move the older packs to the front");
        t.status = QStringLiteral("In Progress");
        t.priority = QStringLiteral("high");
        t.type = QStringLiteral("General");
        t.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        t.responsible = std::make_shared<const User>(User{7, QStringLiteral("Sara Al Noor")});
        out.append(shareTask(std::move(t)));
    }
    return out;
}

// The holder's lists as the tenant sends them: the cards look their chip labels up here.
DropdownsLists dropdowns() {
    auto option = [](const char* en, const char* ar) {
        return QJsonObject{{QStringLiteral("en"), QString::fromUtf8(en)}, {QStringLiteral("ar"), QString::fromUtf8(ar)}};
    };
    DropdownsLists lists;
    lists.statuses = {option("To Do", "للقيام"), option("In Progress", "قيد التنفيذ"), option("Completed", "مكتملة")};
    lists.priorities = {option("low", "منخفضة"), option("medium", "متوسطة"), option("high", "عالية")};
    lists.types = {option("General", "عامة"), option("Inventory", "المخزون"), option("Cleaning", "التنظيف")};
    return lists;
}

struct ListFixture {
    ListFixture() {
        TasksView::Options options;
        options.card.dropdowns = [lists = dropdowns()]() -> std::optional<DropdownsLists> { return lists; };
        options.card.now = [] { return QDateTime(QDate(2026, 3, 15), QTime(12, 0)); };
        view = new TasksView(options);
        view->resize(900, 800);
        view->show();
        QApplication::processEvents();
    }
    ~ListFixture() { delete view; }
    void draw() {
        view->list()->doItemsLayout();
        view->list()->viewport()->repaint();
    }
    TasksView* view;
};

void BM_TabSwitchOverThreeLongLists(benchmark::State& state) {
    ListFixture f;
    const TaskRefs lists[3] = {tasks(0, 2000), tasks(10000, 2000), tasks(20000, 2000)};
    for (const TaskRefs& list : lists) {  // each list was shown once before: its cards are measured
        f.view->setTasks(list, true, 3);
        f.draw();
    }
    int i = 0;
    for (auto _ : state) {
        f.view->setTasks(lists[i++ % 3], true, 3);
        f.draw();
    }
}
BENCHMARK(BM_TabSwitchOverThreeLongLists)->Unit(benchmark::kMillisecond);

void BM_LiveChangeOfOneTask(benchmark::State& state) {
    ListFixture f;
    TaskRefs list = tasks(0, 2000);
    f.view->setTasks(list, true, 3);
    int i = 0;
    for (auto _ : state) {
        TaskEntity changed = *list[5];
        changed.status = (i++ % 2) ? QStringLiteral("To Do") : QStringLiteral("Completed");
        list[5] = shareTask(std::move(changed));
        f.view->setTasks(list, true, 3);
        f.draw();
    }
}
BENCHMARK(BM_LiveChangeOfOneTask)->Unit(benchmark::kMillisecond);

void BM_TwentyCardsAppended(benchmark::State& state) {
    ListFixture f;
    const TaskRefs all = tasks(0, 4000);
    int shown = 2000;
    f.view->setTasks(all.mid(0, shown), true, 3);
    for (auto _ : state) {
        if (shown + 20 > all.size()) {
            state.PauseTiming();
            shown = 2000;
            f.view->setTasks(all.mid(0, shown), true, 3);
            state.ResumeTiming();
        }
        shown += 20;
        f.view->setTasks(all.mid(0, shown), true, 3);
        f.draw();
    }
}
BENCHMARK(BM_TwentyCardsAppended)->Unit(benchmark::kMillisecond);

void BM_FiveHundredCommentsShown(benchmark::State& state) {
    ManualClock clock;
    TasksBloc bloc(TasksBloc::UseCases{}, nullptr, clock, nullptr);
    CommentSection section(bloc, clock, [] { return QStringLiteral("Sara"); });
    section.resize(600, 300);
    section.show();
    TaskEntity task;
    task.id = 1;
    for (int i = 0; i < 500; ++i) {
        CommentEntity c;
        c.id = i + 1;
        c.commentatorName = QStringLiteral("Ali Hassan");
        c.originalText = QStringLiteral("The shelf is done, the older packs are in front now (%1)").arg(i);
        c.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        task.comments.comments.append(c);
    }
    for (auto _ : state) {
        section.setTask(task);
        section.list()->doItemsLayout();
        section.list()->viewport()->repaint();
    }
}
BENCHMARK(BM_FiveHundredCommentsShown)->Unit(benchmark::kMillisecond);

}  // namespace
