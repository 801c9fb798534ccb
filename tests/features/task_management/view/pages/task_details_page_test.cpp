/*
 * Drives the task details page, its approval dialog and its comment cards as live widgets, then
 * checks what they show, what they send to a scripted server and where they paint. The page tests
 * share a fixture that puts a tab and a task into the bloc, waits for both to land and then builds
 * the page, because the page is handed neither of them itself. The comment card tests need no
 * bloc: they paint one row onto a recording device and compare the recorded text runs with the
 * geometry the card reports for the same row.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVariantAnimation>

#include "features/task_management/view/pages/task_details_page.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_card.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_field.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_section.h"
#include "features/task_management/view/widget/details_widgets/status_section.h"
#include "features/task_management/view/widget/details_widgets/task_details_section_card.h"
#include "features/task_management/view/widget/modal/approval_modal.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/onscreen_keyboard/keyboard_inset.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"

using namespace tasks_test;
using namespace std::chrono_literals;

namespace {

// GoogleTest builds a fresh fixture for each test, so the request log starts empty and the exact
// request counts below cannot be disturbed by a neighbouring test.
class TaskDetailsPageTest : public ::testing::Test {
protected:
    TaskScreensWorld w;
    // Opens a page for `fields` as seen from the tab `from`. The tab is selected before the task,
    // and the page is built after the wait so that it starts from the finished selection. A test
    // may call this more than once; every call adds another page to the same world and bloc.
    TaskDetailsPage* open(const TaskFields& fields, TaskTab from, bool embedded = false, int width = 919) {
        w.tasks.bloc->add(SelectedSection{from});
        w.tasks.bloc->add(SelectTask{entity(fields), false, false});
        // A second call with the same task id can find the id and the loaded status already true
        // from the first one, so the tab is compared as well. The check is an EXPECT because an
        // ASSERT returns without a value and would not compile in a function that returns a
        // pointer; after a timeout the page is therefore still built.
        EXPECT_TRUE(w.tasks.waitFor([&](const TasksFeaturesState& s) {
            return s.selectedTask && s.selectedTask->id == fields.id && isLoaded(s.taskSelection) && w.tasks.bloc->currentTab() == from;
        }));
        auto* page = new TaskDetailsPage(w.services, embedded);
        return w.place(page, width);
    }
};

TEST_F(TaskDetailsPageTest, RowsAreEditableOnlyForTheTeamLeadWithinTheirOwnConditions) {
    TaskFields fields;
    TaskDetailsPage* mine = open(fields, TaskTab::assigned);
    EXPECT_EQ(mine->shownPart(), QStringLiteral("loaded"));
    for (const char* key : {"description", "type", "assigned", "reporter", "dueDate", "priority", "createdBy", "approval"})
        EXPECT_FALSE(mine->row(QString::fromLatin1(key))->isEditable()) << key;
    // The last text in a row is taken as its value, the first ones being its label. A task without
    // a due date shows the two dashes.
    EXPECT_EQ(mine->row("dueDate")->findChildren<KitText*>().last()->text(), QStringLiteral("- -"));

    // The same task again, now rejected and seen from the leader tab. Both changes matter: the tab
    // opens the rows for editing, while the decision keeps the type row closed.
    fields.isApproved = false;
    TaskDetailsPage* lead = open(fields, TaskTab::leader);
    EXPECT_TRUE(lead->isTeamLead());
    for (const char* key : {"description", "assigned", "reporter", "dueDate", "priority"})
        EXPECT_TRUE(lead->row(QString::fromLatin1(key))->isEditable()) << key;
    EXPECT_FALSE(lead->row("type")->isEditable());  // decided
    EXPECT_FALSE(lead->row("createdBy")->isEditable());
    EXPECT_FALSE(lead->row("createdAt")->isEditable());
    EXPECT_EQ(lead->row("approval")->findChildren<KitText*>().last()->text(), QStringLiteral("Rejected"));
    EXPECT_EQ(lead->row("assigned")->labelText()->text(), QStringLiteral("Assign to"));
    // The leading blanks belong to the expected labels, one before Reporter and two before
    // Priority, since the comparison is exact.
    EXPECT_EQ(lead->row("reporter")->labelText()->text(), QStringLiteral(" Reporter"));
    EXPECT_EQ(lead->row("priority")->labelText()->text(), QStringLiteral("  Priority"));
}

// The pencil is 20 in the secondary colour in the page look, 18 in a 24 box in the row's label
// colour in the pane look.
TEST_F(TaskDetailsPageTest, ThePencilFollowsTheLook) {
    // Reads a drawn icon's colour back from its pixels. It relies on the corner pixel being
    // background and adds up the differences of the three channels. Antialiased edges are blends
    // and score lower: on white, a (128, 128, 128) edge scores 381 and a black stroke 765, so
    // black is returned. A button that painted nothing gives back the background colour.
    auto inkOf = [](QAbstractButton* button) {
        // The pixel furthest from the background is the stroke's own colour.
        const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor ground = image.pixelColor(0, 0);
        auto distance = [&ground](const QColor& c) {
            return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue());
        };
        QColor ink = ground;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (distance(image.pixelColor(x, y)) > distance(ink)) ink = image.pixelColor(x, y);
        return ink;
    };
    // Each channel may differ by up to 12, so 100 against 112 passes and 100 against 113 does not.
    // The channels are judged separately, which keeps a large error in one from being hidden by
    // two exact ones.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 && std::abs(a.blue() - b.blue()) <= 12;
    };
    TaskFields fields;
    fields.isApproved = false;
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "pane" : "page");
        TaskDetailsPage* page = open(fields, TaskTab::leader, embedded);
        // The due date row has a pencil here because the page is opened from the leader tab. The
        // null check below has to stop the test, as the size and the pixels are read through this
        // pointer.
        QAbstractButton* pencil = page->row("dueDate")->editButton();
        ASSERT_NE(pencil, nullptr);
        EXPECT_EQ(pencil->size(), embedded ? QSize(24, 24) : QSize(20, 20));
        const ColorScheme& scheme = ctx::colorScheme(page);
        const QColor expected = embedded ? task_view::secondaryText(scheme) : scheme.secondary;
        const QColor ink = inkOf(pencil);
        EXPECT_TRUE(near(ink, expected)) << ink.name().toStdString() << " " << expected.name().toStdString();
    }
}

TEST_F(TaskDetailsPageTest, ACollapsedSectionShowsItsLabelsAndAResourceNotFoundReadsAsGone) {
    TaskDetailsPage* page = open(TaskFields{}, TaskTab::assigned, true, 1300);
    TaskDetailsSectionCard* details = page->section(TaskDetailsPage::Section::details);
    details->toggle();
    test_support::finishAnimations(*page);
    EXPECT_FALSE(details->isExpanded());
    EXPECT_TRUE(details->subtitleText()->isVisible());
    // The labels are joined with a comma and a blank and keep their own leading blanks, hence two
    // blanks before Reporter and three before Priority.
    EXPECT_EQ(details->subtitleText()->text(),
              QStringLiteral("Task Type, Assign to,  Reporter, Created by, Due Date,   Priority"));
    // No animation is finished after this second toggle, so the line of labels has to disappear at
    // the toggle itself and not when the slide ends.
    details->toggle();
    EXPECT_FALSE(details->subtitleText()->isVisible());

    // A selection that failed with the server's "Resource not found".
    EXPECT_EQ(TaskDetailsPage::selectionFailureText(Failure::of("Resource not found", "x"), false),
              QStringLiteral("The task no longer available "));
    EXPECT_EQ(TaskDetailsPage::selectionFailureText(Failure::of("x", "Resource not found"), true),
              QStringLiteral("المهمة لم تعد متاحة"));
    EXPECT_EQ(TaskDetailsPage::selectionFailureText(Failure::of("Other", "x"), false), QStringLiteral("Other"));
}

TEST_F(TaskDetailsPageTest, ASectionSlidesOver220MillisecondsAndAtOnceWhileMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        // The guard must be in place before the toggle, since that is where the section either
        // starts its slide or jumps. Being local to the loop body, it ends with each pass.
        ReduceMotionGuard motion(reduced);
        TaskDetailsPage* page = open(TaskFields{}, TaskTab::assigned, true, 1300);
        TaskDetailsSectionCard* details = page->section(TaskDetailsPage::Section::details);
        details->toggle();
        // The animation object is expected in both modes, so it is looked up after the toggle and
        // then judged by its state and not by its absence.
        auto* slide = details->findChild<QVariantAnimation*>(QStringLiteral("sectionSlide"));
        ASSERT_NE(slide, nullptr);
        if (reduced) {
            EXPECT_NE(slide->state(), QAbstractAnimation::Running);
            // With reduced motion the section must be fully closed before any event is processed;
            // the later check after finishing the animations covers the moving case and confirms
            // that both modes end at 0.
            EXPECT_EQ(details->openness(), 0.0);
        } else {
            EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
            EXPECT_EQ(slide->duration(), 220);
        }
        test_support::finishAnimations(*page);
        EXPECT_EQ(details->openness(), 0.0) << (reduced ? "reduced" : "moving");
    }
}

TEST_F(TaskDetailsPageTest, APendingApprovalOffersToDoAndInProgressAndAFailedRejectStaysOpen) {
    TaskFields fields;  // the actor is responsible, approval undecided, "To Do"
    TaskDetailsPage* page = open(fields, TaskTab::assigned, true, 1300);
    ASSERT_NE(page->approvalBlock(), nullptr);
    StatusSection* status = page->statusSection();
    EXPECT_TRUE(status->showsSelector());
    EXPECT_EQ(status->choices(), (QList<TaskStatus>{TaskStatus::toDo, TaskStatus::inProgress}));

    // The refusal carries both languages, and the dialog is later expected to show the English
    // one.
    w.tasks.world.server.on("PUT", "/api/tasks-update/1",
                            answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "Not allowed"}, {"ar", "غير مسموح"}}}})));
    auto* content = new ApprovalModalPageContent(w.services, page->currentTask());
    w.place(content, 460, 400);
    content->rejectButton()->click();
    // No event loop runs between the clicks, so the answer cannot arrive in between. The dialog
    // must turn busy inside the first click, otherwise the next two presses would each send a
    // request of their own.
    EXPECT_TRUE(content->isBusy());
    content->rejectButton()->click();  // a second press while it runs sends nothing
    content->approveButton()->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return !content->isBusy(); }));
    EXPECT_EQ(w.requests("/api/tasks-update/1"), 1u);
    // One request alone would not tell which button won. The false in its body shows that it was
    // the first reject and not the approve pressed after it.
    EXPECT_EQ(parse(w.tasks.requestsTo("/api/tasks-update/1")[0].body).value("is_approved"), QJsonValue(false));
    EXPECT_EQ(content->messageText()->text(), QStringLiteral("Not allowed"));
    // A refused decision must leave both buttons usable again, so that the user can retry or
    // choose the other answer.
    EXPECT_TRUE(content->approveButton()->acceptsPress());
    EXPECT_TRUE(content->rejectButton()->acceptsPress());
}

TEST_F(TaskDetailsPageTest, AStaleTaskOffersNoDecisionToSomeoneWhoIsNotItsResponsible) {
    TaskFields fields;
    fields.responsible = 40;  // reassigned meanwhile
    open(fields, TaskTab::assigned, true, 1300);
    TaskFields stale;  // the card's copy still names the actor
    // The entity passed in names the actor as responsible, yet the answer is no, because the
    // bloc's selected task says 40. The decision therefore has to rest on the bloc's copy and not
    // on the argument alone.
    EXPECT_FALSE(ApprovalModal::mayDecide(*w.tasks.bloc, entity(stale)));
    auto* content = new ApprovalModalPageContent(w.services, entity(stale));
    w.place(content, 460, 400);
    content->approveButton()->click();
    // Settling gives a request sent by mistake the time to reach the server; without it a count of
    // zero would prove nothing.
    w.settle();
    EXPECT_EQ(w.requests("/api/tasks-update/1"), 0u);
}

TEST_F(TaskDetailsPageTest, CommentsBoxHeightMentionsAndOnePostPerPress) {
    TaskFields fields;
    fields.comments = QJsonArray{commentJson(1), commentJson(2), commentJson(3)};
    TaskDetailsPage* page = open(fields, TaskTab::assigned, true, 1300);
    EXPECT_EQ(page->comments()->height(), 200);
    fields.comments = QJsonArray{commentJson(1), commentJson(2), commentJson(3), commentJson(4)};
    TaskDetailsPage* four = open(fields, TaskTab::assigned, true, 1300);
    // The id and the tab are the same as in the first call, so the wait in `open` may be met by
    // the earlier selection. The height is polled for that reason: it grows from 200 with three
    // comments to 300 with four.
    ASSERT_TRUE(test_support::waitUntil([&] { return four->comments()->height() == 300; }));

    CommentField* field = four->commentField();
    ASSERT_NE(field, nullptr);
    // "@" lists every mentionable name: the reporter, then the responsible.
    field->editor()->setPlainText(QStringLiteral("@"));
    EXPECT_EQ(field->suggestions(), (QStringList{"Someone"}));  // both are named "Someone": the responsible's id wins
    EXPECT_EQ(four->mentionable(), (QList<std::pair<QString, qint64>>{{"Someone", kActor}}));
    // Picking replaces the typed "@" with the name and a trailing blank, and it records the
    // person's id beside the text. That id is what the next step must drop once the name is gone
    // from the editor.
    field->pickSuggestion(0);
    EXPECT_EQ(field->editor()->toPlainText(), QStringLiteral("@Someone "));
    EXPECT_EQ(field->mentionSet(), QList<qint64>{kActor});
    // The mention is erased before sending: it is not notified.
    field->editor()->setPlainText(QStringLiteral(" x "));
    w.tasks.world.server.on("POST", "/api/tasks-add-comment/1/comments", answer(200, json(QJsonObject{{"data", commentJson(9, "x")}})));
    field->sendButton()->click();
    field->sendButton()->click();  // a double press posts once
    // Checked before any event is processed, so the press itself has to empty the editor. An empty
    // editor is also what the second press finds.
    EXPECT_TRUE(field->editor()->toPlainText().isEmpty());
    ASSERT_TRUE(test_support::waitUntil([&] { return w.tasks.requestsTo("/api/tasks-add-comment/1/comments").size() == 1; }));
    // The wait above ends as soon as one request is there, even if a second is on its way.
    // Settling first and counting again is what catches a double post.
    w.settle();
    const auto posted = w.tasks.requestsTo("/api/tasks-add-comment/1/comments");
    ASSERT_EQ(posted.size(), 1u);
    const QJsonObject body = parse(posted[0].body);
    // The editor held " x ", so the surrounding blanks are trimmed before sending.
    EXPECT_EQ(body.value("message").toString(), QStringLiteral("x"));
    EXPECT_TRUE(body.value("mentioned_user_ids").toArray().isEmpty());
}

// A system keyboard over the bottom of the page: the comment field and the end of the details
// stand above it while the page keeps its size, and come back down when it hides.
TEST_F(TaskDetailsPageTest, ASystemKeyboardLiftsTheCommentFieldAndTheEndOfTheDetails) {
    TaskDetailsPage* page = open(TaskFields{}, TaskTab::assigned);
    auto* follower = page->findChild<KeyboardInsetFollower*>();
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(page->commentField(), nullptr);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("detailsScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* window = page->window();
    // Gives a widget's lower edge in window coordinates, which makes widgets with different
    // parents comparable. A widget whose top is at 800 and which is 60 high gives 860, one past
    // its last row.
    auto bottomInWindow = [window](const QWidget* widget) { return widget->mapTo(window, QPoint(0, widget->height())).y(); };
    const int pageHeight = page->height();
    const int pageBottom = bottomInWindow(page);
    // The later positions mean something only if the field starts out flush with the page's
    // bottom.
    ASSERT_EQ(bottomInWindow(page->commentField()), pageBottom);

    const int keyboardTop = pageBottom - 300;
    // The follower is told directly about a keyboard 300 high, so no real one is needed. With the
    // page ending at 860, the keyboard's top and the field's new lower edge are both 560.
    follower->followKeyboard(QRectF(0, keyboardTop, window->width(), 300), true);
    QApplication::processEvents();
    EXPECT_EQ(page->height(), pageHeight);
    EXPECT_EQ(bottomInWindow(page->commentField()), keyboardTop);
    // The scroll area has to end at or above the field's top edge. If it kept its old height, the
    // last rows of the details would lie behind the field and could not be scrolled into sight.
    EXPECT_LE(bottomInWindow(scroll->viewport()), page->commentField()->mapTo(window, QPoint(0, 0)).y());

    // The rectangle stays the same and only the flag changes, so a hidden keyboard must be ignored
    // even when it still reports a size.
    follower->followKeyboard(QRectF(0, keyboardTop, window->width(), 300), false);
    QApplication::processEvents();
    EXPECT_EQ(bottomInWindow(page->commentField()), pageBottom);
}

}  // namespace

namespace {

// Holds the geometry and the painted runs of the same row, both measured from the same origin, so
// their coordinates can be compared directly.
struct PaintedCard {
    CommentCard::Geometry geometry;
    std::vector<test_support::PaintedRun> runs;
};

// One comment card painted 500 wide on `host`, as its list view would paint it.
PaintedCard paintedCard(QWidget* host, const CommentRow& row) {
    CommentListModel model;
    model.setRows({row});
    CommentCard card(host, &model);
    QStyleOptionViewItem option;
    option.widget = host;
    // The height is a result of the layout, so the rectangle passed in has none. The one painted
    // into is then made from it: a height of 84.6 becomes 84 + 10 = 94, which leaves room for the
    // fraction cut off.
    const CommentCard::Geometry g = card.geometry(row, QRect(0, 0, 500, 0));
    option.rect = QRect(0, 0, 500, int(g.height) + 10);
    test_support::PaintedTexts device(option.rect.size());
    {
        // The inner block ends the painter before the runs are read from the device.
        QPainter painter(&device);
        painter.setLayoutDirection(host->layoutDirection());  // as a painter on the view takes it
        card.paint(&painter, option, model.index(0));
    }
    return {g, device.runs()};
}

}  // namespace

// A comment's name and text start at the bubble's start edge whatever their script, and a cut name
// ends in its ellipsis at its own end: a Latin one on its right, an Arabic one on its left.
TEST(CommentCardTest, ItsLinesStartAtTheBubblesStartAndACutNameEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Omar Abdullah Al-Qahtani of the Riyadh Olaya and Malqa branches support desk");
    const QString arabic =
        QStringLiteral("عمر عبدالله القحطاني من مكتب دعم فروع الرياض في العليا والملقا والنرجس والياسمين وحطين والصحافة");
    struct Case {
        QString name, text;
    };
    const Case cases[] = {{QStringLiteral("Sara"), QStringLiteral("Hello")},
                          {QStringLiteral("سارة"), QStringLiteral("مرحبا")},
                          {latin, QStringLiteral("Hello")},
                          {arabic, QStringLiteral("مرحبا")}};
    for (const char* language : {"en", "ar"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name.left(8).toStdString());
            ThemedWindow themed{GalleryCase{false, language}};
            ASSERT_TRUE(themed.ready());
            themed.window().resize(1000, 700);
            auto* host = new QWidget(&themed.scope());
            themed.window().show();
            CommentRow row;
            row.name = c.name;
            row.text = c.text;
            row.time = QDateTime(QDate(2026, 1, 1), QTime(10, 0));
            const auto [g, runs] = paintedCard(host, row);
            const bool rtl = QString::fromLatin1(language) == QLatin1String("ar");
            const std::vector<test_support::PaintedRun> text = test_support::lineOf(runs, c.text);
            ASSERT_EQ(text.size(), 1u);
            if (rtl) EXPECT_NEAR(text.front().right, g.text.right(), 2) << "text";
            else EXPECT_NEAR(text.front().left, g.text.left(), 2) << "text";
            // The name's line without the date beside it.
            std::vector<test_support::PaintedRun> name;
            // A cut name no longer contains its full text, so the line is found by its first word.
            // Runs are then kept by their middle: with a name area from 40 to 300, a run from 50
            // to 150 stays and a date from 320 to 400 is dropped.
            for (const test_support::PaintedRun& r : test_support::lineOf(runs, c.name.section(u' ', 0, 0)))
                if (const double middle = (r.left + r.right) / 2; middle > g.name.left() && middle < g.name.right()) name.push_back(r);
            ASSERT_FALSE(name.empty());
            const bool cut = c.name == latin || c.name == arabic;
            if (cut) {
                // The expected side follows the script of the name and not the language of the
                // window, so an Arabic name in an English window is still cut on its left.
                EXPECT_EQ(test_support::ellipsisSide(name), c.name == latin ? Qt::AlignRight : Qt::AlignLeft) << "name";
            } else if (rtl) {
                EXPECT_NEAR(name.front().right, g.name.right(), 2) << "name";
            } else {
                EXPECT_NEAR(name.front().left, g.name.left(), 2) << "name";
            }
        }
}

// The status line under a bubble stands at the right-hand side in both languages: in English it
// ends in "Delete" at the bubble's end, in Arabic the failure text starts it at the bubble's start;
// "sending ..." stands at the right-hand end in both.
TEST(CommentCardTest, ItsStatusLineStandsAtTheRightHandSideInBothLanguages) {
    for (const char* language : {"en", "ar"})
        for (const bool sending : {false, true}) {
            SCOPED_TRACE(std::string(language) + (sending ? " sending" : " failed"));
            ThemedWindow themed{GalleryCase{false, language}};
            ASSERT_TRUE(themed.ready());
            themed.window().resize(1000, 700);
            auto* host = new QWidget(&themed.scope());
            themed.window().show();
            const bool rtl = QString::fromLatin1(language) == QLatin1String("ar");
            CommentRow row;
            row.kind = CommentRow::Kind::outgoing;
            row.name = QStringLiteral("Sara");
            row.text = QStringLiteral("Hello");
            row.time = QDateTime(QDate(2026, 1, 1), QTime(10, 0));
            // The row is marked failed in both passes. When it is also sending, the sending text
            // must win.
            row.failed = true;
            row.sending = sending;
            const auto [g, runs] = paintedCard(host, row);
            EXPECT_NEAR(g.status.left(), g.bubble.left(), 0.5);
            EXPECT_NEAR(g.status.right(), g.bubble.right(), 0.5);
            // Returns the first run containing the word, or an empty run when there is none.
            // Callers must check the text before using the coordinates, which mean nothing in an
            // empty run.
            const auto runOf = [&](const QString& word) {
                for (const test_support::PaintedRun& r : runs)
                    if (r.text.contains(word)) return r;
                return test_support::PaintedRun{};
            };
            if (sending) {
                const test_support::PaintedRun status = runOf(rtl ? QStringLiteral("الإرسال") : QStringLiteral("sending"));
                ASSERT_FALSE(status.text.isEmpty());
                EXPECT_NEAR(status.right, g.bubble.right(), 2);
                continue;
            }
            const test_support::PaintedRun failure = runOf(rtl ? QStringLiteral("التعليق") : QStringLiteral("could not"));
            const test_support::PaintedRun resend = runOf(rtl ? QStringLiteral("إعادة") : QStringLiteral("Resend"));
            const test_support::PaintedRun remove = runOf(rtl ? QStringLiteral("حذف") : QStringLiteral("Delete"));
            ASSERT_FALSE(failure.text.isEmpty());
            ASSERT_FALSE(resend.text.isEmpty());
            ASSERT_FALSE(remove.text.isEmpty());
            if (rtl) {
                // Arabic mirrors the order: from the right come the failure text, then resend,
                // then delete.
                EXPECT_NEAR(failure.right, g.bubble.right(), 3);
                EXPECT_LT(resend.right, failure.left);
                EXPECT_LT(remove.right, resend.left);
            } else {
                EXPECT_NEAR(remove.right, g.bubble.right(), 3);
                EXPECT_LT(resend.right, remove.left);
                EXPECT_LT(failure.right, resend.left);
                // The three parts must also stand close together. If the resend link starts at
                // 300, the failure text has to end between 280 and 300, so it cannot be left
                // behind at the bubble's far side.
                EXPECT_GT(failure.right, resend.left - 20);
            }
            // The links answer where they are drawn.
            EXPECT_TRUE(g.resend.contains(QPointF((resend.left + resend.right) / 2, g.resend.center().y())));
            EXPECT_TRUE(g.remove.contains(QPointF((remove.left + remove.right) / 2, g.remove.center().y())));
        }
}
