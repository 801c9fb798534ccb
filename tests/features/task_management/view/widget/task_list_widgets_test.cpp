/*
 * Checks the widgets around a task list, from plain text and filter rules up to whole cards
 * compared as pictures. The pure helpers run without a window; the other tests show a real widget,
 * feed it tasks or settings and read back its state, geometry or image. Cards get the signed-in
 * user, the dropdown lists and the time through callbacks, so a test can change what a callback
 * returns and ask the same card again. Where pictures are compared, the time is fixed and motion
 * is reduced.
 */
#include <gtest/gtest.h>

#include "features/task_management/view/widget/task_tab_bar.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"

#include <QHBoxLayout>
#include <QTest>

#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/task_card.h"
#include "features/task_management/view/widget/task_page_loading.h"
#include "features/task_management/view/widget/task_status_filter_chip.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "features/task_management/view/widget/tasks_view.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace tasks_test;

using namespace std::chrono_literals;

namespace {

// Initials take the first character of the first and last words, so "sara al noor" gives "SN", and
// a blank name gives "--". A character here is what a reader sees as one: the joined emoji stays
// whole instead of being split into its code points. A failure's text falls back from Arabic to
// English when the Arabic is empty, and to some non-empty text when both are.
TEST(TaskViewTextTest, InitialsAndFailureTexts) {
    const std::pair<QString, QString> cases[] = {
        {QString(), "--"},           {"   ", "--"},          {"sara", "S"},
        {"sara al noor", "SN"},      {" ali  khan ", "AK"},  {QString::fromUtf8("😀 smile"), QString::fromUtf8("😀S")},
        {QString::fromUtf8("👩‍💻"), QString::fromUtf8("👩‍💻")},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(task_view::initials(name), expected) << name.toStdString();

    EXPECT_EQ(task_view::failureText(Failure::of("Gone", "ذهب"), true), QStringLiteral("ذهب"));
    EXPECT_EQ(task_view::failureText(Failure::of("Gone", ""), true), QStringLiteral("Gone"));
    EXPECT_FALSE(task_view::failureText(Failure::of("", ""), false).isEmpty());
}

// A status chip is lit only when its status is the whole filter. Two statuses, a status with a
// priority, or a status that has no chip ("Blocked") light the filter chip instead, and no filter
// at all lights the "all" chip.
TEST(TaskStatusFiltersTest, LitChipsAndWhatAChoiceSends) {
    using F = TaskStatusEnum;
    auto filter = [](QStringList statuses, QStringList priorities = {}) {
        TaskFilter::Sets sets;
        sets.statusFilter = std::move(statuses);
        sets.priorityFilter = std::move(priorities);
        return TaskFilter(sets).applyFilters();
    };
    EXPECT_EQ(TaskStatusFilters::filtersFor(std::nullopt), TaskStatusFilters::Lit{F::all});
    EXPECT_EQ(TaskStatusFilters::filtersFor(filter({"To Do"})), TaskStatusFilters::Lit{F::toDo});
    EXPECT_EQ(TaskStatusFilters::filtersFor(filter({"To Do", "Completed"})), TaskStatusFilters::Lit{F::filter});
    EXPECT_EQ(TaskStatusFilters::filtersFor(filter({"To Do"}, {"high"})), TaskStatusFilters::Lit{F::filter});
    EXPECT_EQ(TaskStatusFilters::filtersFor(filter({"Blocked"})), TaskStatusFilters::Lit{F::filter});

    // An empty result means there is nothing to send, which differs from a filter with nothing in
    // it.
    EXPECT_FALSE(TaskStatusFilters::filterForChoice(F::toDo, {F::toDo}));  // the lit chip again
    EXPECT_FALSE(TaskStatusFilters::filterForChoice(F::filter, {F::all}));  // opens the modal
    // Choosing "all" does return a filter, an empty one, so that the earlier choices get cleared.
    const std::optional<TaskFilter> cleared = TaskStatusFilters::filterForChoice(F::all, {F::filter});
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->priorityFilter().isEmpty());
    const std::optional<TaskFilter> done = TaskStatusFilters::filterForChoice(F::completed, {F::all});
    ASSERT_TRUE(done);
    EXPECT_EQ(done->query(), QStringLiteral("filters[status][]=Completed"));
    EXPECT_EQ(done->counter(), 1);
}

class TaskListWidgetsTest : public ::testing::Test {
protected:
    TaskScreensWorld w;
    TasksView* view(bool myTasks, bool team = false) {
        TasksView::Options options;
        options.isMyTasks = myTasks;
        options.isTeam = team;
        // The card's callback may be asked after the bloc is gone; the QPointer then reads as null
        // and the actor as unknown.
        QPointer<TasksBloc> bloc(w.tasks.bloc.get());
        options.card.actor = [bloc]() -> std::optional<qint64> { return bloc ? bloc->currentActor() : std::nullopt; };
        options.card.offersApproval = myTasks;
        options.card.now = [this] { return w.tasks.clock.now(); };
        options.onTap = [this](const TaskRef& t) { taps << t->id; };
        options.onApproval = [this](const TaskRef& t) { approvals << t->id; };
        return w.place(new TasksView(options), 919);
    }
    // Ids in the order the clicks came, so a click that triggers both callbacks, or one twice,
    // would show.
    QList<qint64> taps, approvals;
};

// Each status chip leads with its dot; the filter chip with its funnel instead.
TEST_F(TaskListWidgetsTest, StatusChipsLeadWithTheirDots) {
    using F = TaskStatusEnum;
    auto* row = w.place(new TaskStatusFilters(true, [](F) {}), 919);
    const ColorScheme& s = ctx::colorScheme(row);
    EXPECT_FALSE(row->chip(F::filter)->leadingDotColor());
    EXPECT_EQ(row->chip(F::all)->leadingDotColor(), s.primary);
    EXPECT_EQ(row->chip(F::completed)->leadingDotColor(), s.primary);
    EXPECT_EQ(row->chip(F::toDo)->leadingDotColor(), task_view::secondaryText(s));
    // A color scheme may leave the tertiary color unset, and the dot then takes the secondary one.
    EXPECT_EQ(row->chip(F::inProgress)->leadingDotColor(), s.tertiary.isValid() ? s.tertiary : s.secondary);
    row->setLit({F::toDo});  // rebuilt chips keep them
    EXPECT_EQ(row->chip(F::toDo)->leadingDotColor(), task_view::secondaryText(s));
}

// A tab's fill follows its selection over 180 ms, at once under reduced motion.
TEST_F(TaskListWidgetsTest, ATabsFillFollowsItsSelection) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        ReduceMotionGuard motion{reduced};
        auto* bar = w.place(new TaskTabBar(true, std::nullopt), 919);
        auto items = [](int selected) {
            return std::vector<TaskTabItem>{{QStringLiteral("My Tasks"), QStringLiteral("clipboard-check"), selected == 0, {}},
                                            {QStringLiteral("Reporter View"), QStringLiteral("arrows-exchange"), selected == 1, {}}};
        };
        bar->setItems(items(0));
        auto* first = bar->findChild<TaskTabEntry*>(QStringLiteral("taskTab0"));
        auto* second = bar->findChild<TaskTabEntry*>(QStringLiteral("taskTab1"));
        ASSERT_TRUE(first && second);
        // The first items show their fill at once, even with motion on. Only a later change of
        // selection is animated.
        EXPECT_EQ(first->shownLit(), 1.0);
        // The entries found above are read again after this call, so setItems has to update the
        // existing tabs rather than replace them.
        bar->setItems(items(1));
        if (!reduced) {
            // Read before the event loop runs again, while the fill is still on its way.
            EXPECT_LT(second->shownLit(), 1.0);
            ASSERT_TRUE(test_support::waitUntil([&] { return second->shownLit() == 1.0 && first->shownLit() == 0.0; }, 1s));
        }
        EXPECT_EQ(second->shownLit(), 1.0);
        EXPECT_EQ(first->shownLit(), 0.0);
    }
}

TEST_F(TaskListWidgetsTest, EmptyStatesByListAndMembers) {
    TasksView* team = view(false, true);
    // The last argument is the number of team members. With 0 the empty text speaks of a missing
    // team; with 3 the team exists and only its tasks are missing.
    team->setTasks({}, false, 0);
    EXPECT_TRUE(team->showsEmpty());
    EXPECT_EQ(team->emptyText()->text(), QStringLiteral("You don't have a team"));
    EXPECT_EQ(team->emptyAnimation(), QStringLiteral(":/widgets/animations/team.json"));
    team->setTasks({}, false, 3);
    EXPECT_EQ(team->emptyText()->text(), QStringLiteral("No Tasks Available"));
    EXPECT_EQ(team->emptyAnimation(), QStringLiteral(":/widgets/animations/task_animated.json"));
}

TEST_F(TaskListWidgetsTest, CardsOfferTheApprovalOnlyToTheResponsibleOfAnUndecidedMyTasksApproval) {
    TaskFields mine;  // responsible: the actor, approval undecided
    mine.id = 1;
    TaskFields decided = mine;
    decided.id = 2;
    decided.isApproved = true;
    TaskFields others = mine;
    others.id = 3;
    others.responsible = 40;
    const TaskRefs tasks{shareTask(entity(mine)), shareTask(entity(decided)), shareTask(entity(others))};

    TasksView* list = view(true);
    list->setTasks(tasks, true, 0);
    EXPECT_EQ(list->model()->rowCount(), 4);  // the progress row while more pages exist
    TaskCard* card = list->card();
    EXPECT_TRUE(card->offersApproval(*tasks[0]));
    EXPECT_FALSE(card->offersApproval(*tasks[1]));
    EXPECT_FALSE(card->offersApproval(*tasks[2]));

    // A card made earlier that still shows the actor as responsible: reassigned meanwhile.
    TaskEntity reassigned = *tasks[0];
    // Only the copy is changed. The card answers from the entity it is handed, so the same card
    // that offered the approval above now refuses it.
    reassigned.responsible = std::make_shared<const User>(User{41, "Other"});
    EXPECT_FALSE(card->offersApproval(reassigned));

    w.settle();
    const QRect first = list->cardRect(0);
    // The card is 2 pixels shorter than its row at the top and at the bottom. The click points
    // below are worked out from that same rectangle, so they land where the card draws its arrow
    // and title.
    const TaskCard::Geometry g = card->geometry(*tasks[0], first.adjusted(0, 2, 0, -2));
    ASSERT_FALSE(g.arrow.isNull());
    // The arrow lies inside the card, yet a click on it must count as an approval and not as a tap
    // too. The click on the title is the reverse, hence one id in each list.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, g.arrow.center().toPoint());
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, g.title.center().toPoint());
    EXPECT_EQ(approvals, QList<qint64>{1});
    EXPECT_EQ(taps, QList<qint64>{1});

    TasksView* reporter = view(false);
    reporter->setTasks(tasks, false, 0);
    EXPECT_EQ(reporter->model()->rowCount(), 3);
    // The same undecided task is refused here because this list was built without the approval
    // option.
    EXPECT_FALSE(reporter->card()->offersApproval(*tasks[0]));
}

TEST_F(TaskListWidgetsTest, CardsReadTheHoldersCurrentListsAndTheirPerson) {
    TasksView::Options options;
    std::optional<DropdownsLists> lists;
    // Captured by reference, so the assignment further down reaches the card without a new
    // setTasks.
    options.card.dropdowns = [&lists] { return lists; };
    options.card.now = [this] { return w.tasks.clock.now(); };
    auto* list = w.place(new TasksView(options), 919);
    TaskFields fields;
    const TaskRef task = shareTask(entity(fields));
    // Without lists the chip falls back to the task's raw value; once they arrive, "high" is
    // matched to the entry labelled "High".
    EXPECT_EQ(list->card()->chipLabels(*task).first(), QStringLiteral("high"));
    DropdownsLists arrived;
    arrived.priorities = {QJsonObject{{"en", "High"}, {"ar", "عالية"}}};
    lists = arrived;  // arrives after the card was made
    EXPECT_EQ(list->card()->chipLabels(*task).first(), QStringLiteral("High"));
    EXPECT_EQ(TaskCard::personName(*task), QStringLiteral("Someone"));
    // With neither a responsible person nor a creator there is no name to show, and the card must
    // cope with both being null.
    TaskEntity nobody = *task;
    nobody.responsible = nullptr;
    nobody.creator = nullptr;
    EXPECT_TRUE(TaskCard::personName(nobody).isEmpty());
    EXPECT_EQ(list->card()->dateLine(nobody), task_view::shortDate(list, w.tasks.clock.now()));
}

// A title cut on its card's last line ends in its ellipsis at its own end on a line of either
// direction: a Latin title on its right, an Arabic one on its left.
TEST_F(TaskListWidgetsTest, ACutTitleEndsInItsEllipsisAtItsOwnEnd) {
    TasksView* list = view(false);
    const QString latin = QStringLiteral(
        "Count the stock of the cold drinks fridge at the front counter and report every missing item to the store manager "
        "before the evening shift starts");
    const QString arabic = QStringLiteral(
        "جرد مخزون ثلاجة المشروبات الباردة عند الكاشير الأمامي والإبلاغ عن كل صنف ناقص لمدير المتجر قبل بدء الوردية "
        "المسائية اليوم");
    for (const QString& name : {latin, arabic}) {
        SCOPED_TRACE(name == latin ? "Latin title" : "Arabic title");
        TaskEntity task = entity(TaskFields{});
        task.name = name;
        // Geometry can be asked for without painting. At 400 pixels wide both titles are longer
        // than the two lines a card allows, so the last line is sure to be cut.
        const QStringList lines = list->card()->geometry(task, QRect(0, 0, 400, 300)).titleLines;
        ASSERT_EQ(lines.size(), 2);
        ASSERT_TRUE(lines.last().contains(QChar(0x2026)));
        // The same cut line is laid out both ways, four combinations in all. The title's own
        // script decides the side, so the expected value doesn't depend on the direction.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
            EXPECT_EQ(test_support::ellipsisSideOn(lines.last(), direction), name == latin ? Qt::AlignRight : Qt::AlignLeft)
                << (direction == Qt::RightToLeft ? "right to left" : "left to right");
    }
}

}  // namespace

namespace {

// A card drawn from what its list kept of it (its height, lines, labels and picture) looks like
// the same card in a list that never showed it before, whatever changed in between. The task
// is changed in place between the two showings: a later task given the freed address of an
// earlier one, with the list emptied in between, meets the same kept things.
class TaskCardKeptLooksTest : public ::testing::Test {
protected:
    // What a card's look depends on in these tests. The lists' callbacks read it through a
    // reference, so a change here is seen the next time a card asks.
    struct Around {
        TaskEntity task;
        std::optional<DropdownsLists> lists;
        std::optional<qint64> selected;
        int width = 700;
    };
    struct Case {
        const char* name;
        std::function<void(Around&, ThemedWindow&)> change;
    };

    // An approval still undecided, with the actor responsible, so the card starts out offering it
    // and the "approval decided" case has something to take away.
    static TaskEntity baseTask() {
        TaskEntity t;
        t.id = 11;
        t.name = QStringLiteral("Restock the cold shelf");
        t.description = QStringLiteral("Check the dates and move the older packs to the front");
        t.status = QStringLiteral("To Do");
        t.priority = QStringLiteral("high");
        t.type = QStringLiteral("General");
        t.isApproval = true;
        t.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        t.responsible = std::make_shared<const User>(User{kActor, QStringLiteral("Sara Al Noor")});
        return t;
    }

    // The row must already have a layout, and the Around must outlive the view, whose callbacks
    // keep a reference to it.
    TasksView* listIn(QWidget* row, Around& around) {
        TasksView::Options options;
        options.isMyTasks = true;
        options.card.offersApproval = true;
        options.card.actor = []() -> std::optional<qint64> { return kActor; };
        options.card.selectedId = [&around] { return around.selected; };
        options.card.dropdowns = [&around] { return around.lists; };
        // A fixed time, so that two pictures never differ because the clock moved on.
        options.card.now = [] { return QDateTime(QDate(2026, 3, 15), QTime(12, 0)); };
        auto* view = new TasksView(options, row);
        view->setFixedSize(around.width, 400);
        row->layout()->addWidget(view);
        return view;
    }

    // Only the viewport is taken, so both pictures start at the list's own content wherever the
    // list stands in the row.
    static QImage picture(TasksView* view) { return view->list()->viewport()->grab().toImage(); }

    // Reduced motion keeps a picture from catching a card halfway through an animation.
    ReduceMotionGuard still{true};
};

TEST_F(TaskCardKeptLooksTest, AKeptCardLooksLikeOneMadeAnew) {
    DropdownsLists lists;
    lists.statuses = {QJsonObject{{"en", "To Do"}, {"ar", "للقيام"}}, QJsonObject{{"en", "Completed"}, {"ar", "مكتملة"}}};
    lists.priorities = {QJsonObject{{"en", "High"}, {"ar", "عالية"}}};  // the label, not the raw "high"
    // Each case changes one thing a kept height, line, label or picture could depend on. A new
    // input to the card's look needs a case here too.
    const Case cases[] = {
        {"status", [](Around& a, ThemedWindow&) { a.task.status = QStringLiteral("Completed"); }},
        {"priority", [](Around& a, ThemedWindow&) { a.task.priority = QStringLiteral("low"); }},
        {"name rewrapped",
         [](Around& a, ThemedWindow&) { a.task.name = QStringLiteral("Restock the cold shelf and the freezer by the door"); }},
        {"description dropped", [](Around& a, ThemedWindow&) { a.task.description.reset(); }},
        {"person", [](Around& a, ThemedWindow&) { a.task.responsible = std::make_shared<const User>(User{kActor, "Ali Hassan"}); }},
        {"due date", [](Around& a, ThemedWindow&) { a.task.dueDate = QDateTime(QDate(2026, 4, 2), QTime(10, 0)); }},
        {"approval decided", [](Around& a, ThemedWindow&) { a.task.isApproved = true; }},
        {"lists arrive", [lists](Around& a, ThemedWindow&) { a.lists = lists; }},
        {"selected", [](Around& a, ThemedWindow&) { a.selected = a.task.id; }},
        {"narrower", [](Around& a, ThemedWindow&) { a.width = 420; }},
        {"arabic", [](Around&, ThemedWindow& themed) { ASSERT_TRUE(themed.switchLanguage("ar")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Around around;  // outlives the window and its lists
        around.task = baseTask();
        // A new window for each case, so that a switch to Arabic or a narrower list doesn't carry
        // over into the next one.
        ThemedWindow themed({false, "en"});
        ASSERT_TRUE(themed.ready());
        auto* row = new QWidget;
        new QHBoxLayout(row);
        themed.scope().setChild(row);
        themed.window().resize(1400, 500);
        themed.window().show();

        // The empty deleter leaves ownership with the Around, so dropping the reference frees
        // nothing.
        const TaskRef ref(&around.task, [](const TaskEntity*) {});  // the address stays, the task changes
        TasksView* kept = listIn(row, around);
        kept->setTasks({ref}, false, 0);
        QApplication::processEvents();
        const QImage before = picture(kept);

        c.change(around, themed);
        // This matters only for the "narrower" case, from 700 to 420; the others set the same
        // width again.
        kept->setFixedWidth(around.width);
        kept->setTasks({}, false, 0);
        kept->setTasks({ref}, false, 0);
        // Made after the change, so this list can't have kept anything from the earlier look.
        TasksView* fresh = listIn(row, around);
        fresh->setTasks({ref}, false, 0);
        QApplication::processEvents();
        // Both layouts are brought up to date before rectangles and pictures are read, or a
        // pending one could make the two lists differ.
        kept->list()->doItemsLayout();
        fresh->list()->doItemsLayout();

        EXPECT_EQ(kept->cardRect(0), fresh->cardRect(0));
        EXPECT_EQ(kept->card()->chipLabels(around.task), fresh->card()->chipLabels(around.task));
        const QImage after = picture(kept);
        // Without this check a change that never reached the card would pass, since two equally
        // stale pictures are equal.
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(after, picture(fresh));
        themed.scope().setChild(nullptr);
    }
}

}  // namespace

namespace {

// A loading card's chips stand at the line's end, where the loaded card shows them.
TEST(TaskPageLoadingTest, APlaceholderCardPutsItsChipsAtTheEnd) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        // Set on the host, from which the card takes its direction once the layout makes it a
        // child.
        host.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&host);
        QWidget* card = TaskPageLoadingView::placeholderCard();
        layout->addWidget(card);
        host.resize(600, 220);
        host.show();
        // Positions are valid only after the layout has run for the shown window.
        QApplication::processEvents();
        QWidget* chips = card->layout()->itemAt(0)->widget();
        ASSERT_NE(chips, nullptr);
        // Direct children only, so that widgets inside a chip box are not counted as boxes of
        // their own.
        const QList<QWidget*> boxes = chips->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(boxes.size(), 3);
        // Starts as a null rectangle, which adds nothing to the union, and grows to span the three
        // boxes in the card's coordinates. With a padding of 32 the last free pixel on the right
        // is width - 33 and the first on the left is 32, so the limits of width - 34 and 33 leave
        // one pixel of slack.
        QRect group;
        for (const QWidget* box : boxes) group |= QRect(box->mapTo(card, QPoint(0, 0)), box->size());
        // Against the card's end padding (32).
        if (direction == Qt::LeftToRight) EXPECT_GE(group.right(), card->width() - 34) << group.right();
        else EXPECT_LE(group.left(), 33) << group.left();
    }
}

}  // namespace
