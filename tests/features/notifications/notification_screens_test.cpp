/*
 * Checks that the file chooser in the app's base dependencies passes the platform dialog's answer
 * back to a waiting coroutine.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <optional>

#include "features/notifications/notification_screens.h"
#include "support/await.h"
#include "support/file_dialog_answer.h"

namespace {

using test_support::waitUntil;

// Takes deps by value and copies the chooser, so both live in the coroutine while the dialog is
// open. The target of chosen must live as long; it is written once the answer has come.
QCoro::Task<> choose(NotificationScreenDeps deps, QWidget* context, std::optional<QStringList>* chosen) {
    auto pick = deps.chooseFiles;
    const QStringList extensions(QStringLiteral("pdf"));
    *chosen = co_await pick(context, extensions, false);
}

// The platform dialog's answer reaches the upload page: the files opened, or none when cancelled.
TEST(NotificationScreensTest, TheFileDialogsAnswerReachesTheCaller) {
    QTemporaryDir dir;
    const QString note = test_support::fileToOpen(dir.path(), QStringLiteral("delivery-note.pdf"), "%PDF-1.4\n%%EOF\n");
    const NotificationScreenDeps deps = notification_screens::baseDeps();
    ASSERT_TRUE(deps.chooseFiles);
    // The lambda is no coroutine itself: it hands a copy of deps to choose, so the waiting task
    // does not lean on the lambda's captures.
    test_support::expectFileDialogAnswersReachTheCaller(
        [deps](QWidget* parent, std::optional<QStringList>* chosen) { return choose(deps, parent, chosen); }, note);
}

}  // namespace
