#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <optional>

#include "support/await.h"
#include "support/file_dialog_answer.h"
#include "ui_kit/widgets/modals/file_open_dialog.h"

namespace {

using test_support::waitUntil;

QCoro::Task<> choose(QWidget* parent, std::optional<QStringList>* chosen) {
    *chosen = co_await file_open_dialog::choose(parent, QStringLiteral("*.png"), false);
}

QCoro::Task<> answerOf(QDialog* dialog, std::optional<int>* result) { *result = co_await file_open_dialog::answer(dialog); }

// The dialog's answer reaches the caller, the file opened or none when cancelled, and the dialog
// goes once it is read.
TEST(FileOpenDialogTest, TheChosenFileReachesTheCaller) {
    QTemporaryDir dir;
    const QString photo = test_support::fileToOpen(dir.path(), QStringLiteral("proof.png"), "png");
    test_support::expectFileDialogAnswersReachTheCaller(choose, photo);
}

// Any dialog awaited this way answers with its result and stays for the caller to read.
TEST(FileOpenDialogTest, ADialogsResultReachesTheCallerWhileItStillStands) {
    QWidget window;
    window.show();
    QPointer<QDialog> dialog = new QDialog(&window);
    std::optional<int> result;
    QCoro::Task<> running = answerOf(dialog, &result);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    dialog->accept();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, int(QDialog::Accepted));
    EXPECT_TRUE(dialog) << "the caller deletes it after reading its answer";
}

}  // namespace
