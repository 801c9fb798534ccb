#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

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

}  // namespace test_support
