/*
 * Renders the task modals, the comment section and the file previews in each gallery case of theme
 * and language, checks every shot for problems and saves it as a picture. A test brings the bloc
 * or server into the wanted state, calls show with a new widget and then shoot, which settles,
 * checks, saves and deletes that widget. The order matters: a widget handed to show is gone after
 * its shot, so the next state needs a new one. Where an answer must stay pending, picture is
 * called directly to skip the settling.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfPageRenderer>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_field.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_section.h"
#include "features/task_management/view/widget/details_widgets/file_view.h"
#include "features/task_management/view/widget/modal/approval_modal.h"
#include "features/task_management/view/widget/modal/modal_content/date_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/list_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/text_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/users_modal_content.h"
#include "features/task_management/view/widget/modal/task_filter_modal.h"
#include "support/answer_hold.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/settle.h"
#include "support/themed_window.h"

using namespace tasks_test;

namespace {

// One instance runs per gallery case, with its own world and window, so a state set up for one
// theme or language cannot show in another's pictures.
class TaskWidgetsGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    void SetUp() override {
        themed = std::make_unique<ThemedWindow>(GetParam());
        ASSERT_TRUE(themed->ready());
    }
    // Shows the widget alone in the themed window, at the width a sheet gives it.
    void show(QWidget* widget, int width, int height) {
        // The widget is wrapped in a session scope inside the theme scope, so it finds both the
        // session and the theme among its ancestors.
        auto* session = new AppSessionScope(w.tasks.world.session.get(), nullptr, &themed->scope());
        session->setChild(widget);
        themed->scope().setChild(session);
        themed->window().resize(width, height);
        themed->window().show();
        QApplication::processEvents();
        // Remembered so that picture can delete the scope, and with it the widget, once the shot
        // is saved.
        current = session;
    }
    // The usual way to take a shot: outstanding work is settled first, so the picture shows a
    // final state and not one on its way there.
    void shoot(const QString& stem) {
        w.settle();
        picture(stem);
    }
    // The shot as things stand, answers still in flight left waiting.
    void picture(const QString& stem) {
        // Animations are brought to their end first, so the same state gives the same picture on
        // each run.
        test_support::finishAnimations(themed->window());
        const GalleryCase c = GetParam();
        const QStringList data{"Task 1", "Someone", "Ali", "Badr", "Hello", "high", "low", "General", "Sara",
                               "photo.png", "report.pdf"};
        const QStringList problems = test_support::galleryProblems(themed->window(), c.picture(data));
        // An expectation and not an assertion, so a shot with problems is still saved and can be
        // looked at.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/tasks"), stem);
        ASSERT_TRUE(themed->window().grab().toImage().save(path)) << path.toStdString();
        // The scope lets go of its child before the child is deleted, so it is not left holding a
        // dead widget. Should the scope have deleted it already, the QPointer is null and the
        // delete does nothing.
        themed->scope().setChild(nullptr);
        delete current;
    }

    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
    // Declared before the window so that it is destroyed after it: widgets still in the window
    // refer to this world's bloc and services.
    TaskScreensWorld w;
    std::unique_ptr<ThemedWindow> themed;
    QPointer<QWidget> current;
};

TEST_P(TaskWidgetsGalleryTest, TheModals) {
    TasksBloc& bloc = *w.tasks.bloc;
    const bool ar = GetParam().arabic();
    // The modal contents take their title as ready text, so the test itself picks the wording for
    // the case's language.
    auto t = [ar](const char* en, const char* arabic) { return QString::fromUtf8(ar ? arabic : en); };
    w.tasks.bloc->add(SelectTask{entity(TaskFields{}), false, false});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.taskSelection); }));

    show(new TaskFilterPage(w.services, TaskTab::leader), 480, 900);
    shoot("task_filter_modal");
    // Lists that fail to load: the failure in each chip section.
    w.tasks.world.server.on("GET", "/api/tasks-info",
                            answer(500, R"({"message":{"en":"The lists could not be loaded","ar":"تعذر تحميل القوائم"}})"));
    // The failing answer is in place by now, and the page is built after the error has reached the
    // state, so the shot shows the failure and not the loading before it.
    bloc.add(GetDropdownValues{});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isError(s.taskDropdowns); }));
    show(new TaskFilterPage(w.services, TaskTab::assigned), 480, 900);
    shoot("task_filter_modal_failed");
    show(new ApprovalModalPageContent(w.services, entity(TaskFields{})), 460, 420);
    shoot("task_approval_modal");
    // Without a due date and with an empty callback: nothing is pressed in these shots, so no edit
    // is ever built.
    show(new DateModalContent(bloc, t("Due Date", "تاريخ الاستحقاق"), std::nullopt, w.tasks.clock.now(), {}), 520, 520);
    shoot("task_date_modal");
    const QList<QJsonObject> options{QJsonObject{{"en", "high"}, {"ar", "عالية"}}, QJsonObject{{"en", "low"}, {"ar", "منخفضة"}}};
    show(new ListModalContent(bloc, t("Priority", "درجة الأهمية"), options, "high", {}, {}), 520, 360);
    shoot("task_list_modal");
    show(new TextModalContent(bloc, t("Description", "الوصف"), "Hello", {}), 520, 420);
    shoot("task_text_modal");
    const QList<UserRef> members{std::make_shared<const User>(User{1, "Ali"}), std::make_shared<const User>(User{2, "Badr"})};
    show(new UsersModalContent(bloc, t("Assign to", "مُسند إلى"), members, 1, {}), 520, 520);
    shoot("task_users_modal");
}

TEST_P(TaskWidgetsGalleryTest, CommentsInTheirStates) {
    TasksBloc& bloc = *w.tasks.bloc;
    TaskFields fields;
    w.tasks.bloc->add(SelectTask{entity(fields), false, false});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.taskSelection); }));
    // Builds a new section from the task as it is in the state at the moment of the call. It
    // therefore has to be called after the wait for the wanted message status, and again for each
    // shot.
    auto section = [&] {
        auto* s = new CommentSection(bloc, w.tasks.clock, [] { return QStringLiteral("Sara"); });
        s->setTask(*bloc.state().selectedTask);
        return s;
    };
    show(section(), 520, 240);
    shoot("task_comments_empty");

    // A failed post, then its resend in flight.
    w.tasks.world.server.on("POST", "/api/tasks-add-comment/1/comments", answer(500, "{}"));
    bloc.add(AddComment{CommentParams{1, "Hello", {}}});
    // The emptiness check comes first because first() must not be called on an empty list, and the
    // message may not be there yet when the wait starts.
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) {
        return s.selectedTask && !s.selectedTask->comments.localMessages.isEmpty() &&
               s.selectedTask->comments.localMessages.first().status == MessageStatus::failed;
    }));
    show(section(), 520, 240);
    shoot("task_comments_failed");
    // Holds the server's reply back so that the message stays in "sending" for as long as the shot
    // takes; an immediate 500 would turn it to "failed" again.
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(500, "{}");
    slow.hold = hold;
    w.tasks.world.server.on("POST", "/api/tasks-add-comment/1/comments", slow);
    // Passes the stored local message itself, so the failed entry is sent again and remains the
    // first in the list, where the waits look for it.
    bloc.add(AddComment{bloc.state().selectedTask->comments.localMessages.first()});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) {
        return s.selectedTask && s.selectedTask->comments.localMessages.first().status == MessageStatus::sending;
    }));
    // The status changes before the request reaches the server. Waiting for the held answer makes
    // sure that the request is really in flight when the picture is taken.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    show(section(), 520, 240);
    ASSERT_TRUE(test_support::settleWork());
    picture("task_comments_sending");
    // The reply is let go and its failure awaited, so no request is left open when the test moves
    // on.
    hold->release();
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) {
        return s.selectedTask->comments.localMessages.first().status == MessageStatus::failed;
    }));

    auto* field = new CommentField(bloc, 1, {{"Ali", 3}, {"Badr", 4}}, true);
    show(field, 520, 260);
    // Typed after the field is shown: the "@" brings up the suggestions from the two names given,
    // and they need a laid-out field to appear at.
    field->editor()->setPlainText("@");
    shoot("task_comment_suggestions");
}

TEST_P(TaskWidgetsGalleryTest, BothPreviews) {
    QByteArray pdf;
    {
        // The inner block matters: painter, writer and buffer are destroyed in that order, which
        // completes the document before its bytes are used as the answer.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));  // the dark fill covers the whole sheet, no white paper round it
        QPainter painter(&writer);
        // A slide-like document on a dark page: the checker cannot tell a document's own light
        // paper from a light island, so the shot uses a page that reads in either theme.
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), QColor(40, 48, 60));
        painter.setPen(QColor(230, 230, 230));
        painter.drawText(200, 200, "Report");
    }
    QByteArray png;
    {
        QImage image(240, 160, QImage::Format_ARGB32);
        image.fill(QColor(40, 120, 200));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    LoopbackHttpServer::Response pdfAnswer;
    pdfAnswer.body = pdf;
    pdfAnswer.contentType = "application/pdf";
    LoopbackHttpServer::Response pngAnswer;
    pngAnswer.body = png;
    pngAnswer.contentType = "image/png";
    w.tasks.world.server.on("GET", "/files/report.pdf", pdfAnswer);
    w.tasks.world.server.on("GET", "/files/photo.png", pngAnswer);
    const QString base = w.tasks.world.server.baseUrl();
    auto* preview = new ShowFile(w.services, base + "/files/report.pdf", "report.pdf");
    // The view draws its pages from a renderer on its own thread: shot once the page came back.
    auto* renderer = preview->findChild<QPdfPageRenderer*>();
    ASSERT_NE(renderer, nullptr);
    // The spy is attached before the preview is shown, so a page rendered early is counted as
    // well.
    QSignalSpy rendered(renderer, &QPdfPageRenderer::pageRendered);
    show(preview, 640, 720);
    // Loaded data is not enough for the shot, since the page is drawn from an image that arrives
    // later; at least one rendered page is awaited too.
    ASSERT_TRUE(test_support::waitUntil([&] { return preview->isLoaded() && rendered.count() > 0; }));
    shoot("task_pdf_preview");
    auto* picture = new ShowFile(w.services, base + "/files/photo.png", "photo.png");
    show(picture, 640, 720);
    ASSERT_TRUE(test_support::waitUntil([&] { return picture->isLoaded(); }));
    shoot("task_image_preview");
}

// Names each instance by theme and language, such as "dark_ar". GoogleTest accepts letters, digits
// and underscores here and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(AllCases, TaskWidgetsGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
