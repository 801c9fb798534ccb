#pragma once

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>

#include "support/await.h"

namespace test_support {

// Opens `path` in the shown file dialog as a person would: typed as the file's name, then Return,
// again until the dialog takes it (it reads the folder in the background). True once it closed.
inline bool openInFileDialog(QFileDialog* shown, const QString& path) {
    const QPointer<QFileDialog> dialog(shown);
    return waitUntil([&] {
        if (!dialog || !dialog->isVisible()) return true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return false;
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        return !dialog || !dialog->isVisible();
    });
}

// A file named `name` in `folder` holding `bytes`, for a dialog to open; its path.
inline QString fileToOpen(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Runs `choose` over a shown window twice, opening `path` and then cancelling: the file and then
// nothing reach the caller, and each dialog is deleted once its answer is read.
using ChooseFiles = std::function<QCoro::Task<>(QWidget* parent, std::optional<QStringList>* chosen)>;
inline void expectFileDialogAnswersReachTheCaller(const ChooseFiles& choose, const QString& path) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        QWidget window;
        window.show();
        std::optional<QStringList> chosen;
        QCoro::Task<> running = choose(&window, &chosen);
        QPointer<QFileDialog> dialog;
        ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<QFileDialog*>()) && dialog->isVisible(); }));
        if (open) {
            ASSERT_TRUE(openInFileDialog(dialog, path));
        } else {
            dialog->reject();
        }
        ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
        EXPECT_EQ(*chosen, open ? QStringList{path} : QStringList{});
        EXPECT_TRUE(waitUntil([&] { return !dialog; })) << "the dialog is deleted once read";
    }
}

}  // namespace test_support
