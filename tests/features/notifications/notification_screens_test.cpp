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

QCoro::Task<> choose(NotificationScreenDeps deps, QWidget* context, std::optional<QStringList>* chosen) {
    auto pick = deps.chooseFiles;
    const QStringList extensions(QStringLiteral("pdf"));
    *chosen = co_await pick(context, extensions, false);
}

// The platform dialog's answer reaches the upload page: the files opened, or none when cancelled.
TEST(NotificationScreensTest, TheFileDialogsAnswerReachesTheCaller) {
    QTemporaryDir dir;
    const QString note = QDir(dir.path()).filePath(QStringLiteral("delivery-note.pdf"));
    {
        QFile file(note);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n%%EOF\n");
    }
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        QWidget window;
        window.show();
        const NotificationScreenDeps deps = notification_screens::baseDeps();
        ASSERT_TRUE(deps.chooseFiles);
        std::optional<QStringList> chosen;
        QCoro::Task<> running = choose(deps, &window, &chosen);
        QPointer<QFileDialog> dialog;
        ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<QFileDialog*>()) && dialog->isVisible(); }));
        if (open) {
            ASSERT_TRUE(test_support::openInFileDialog(dialog, note));
        } else {
            dialog->reject();
        }
        ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
        EXPECT_EQ(*chosen, open ? QStringList{note} : QStringList{});
        EXPECT_TRUE(waitUntil([&] { return !dialog; })) << "the dialog is deleted once read";
    }
}

}  // namespace
