/*
 * Opens a dialog and suspends the calling coroutine until it finishes, while the event loop keeps
 * running. choose() sets up the file dialog, waits through answer(), reads the files and then
 * deletes the dialog.
 */
#include "ui_kit/widgets/modals/file_open_dialog.h"

#include <QCoroSignal>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace file_open_dialog {

QCoro::Task<int> answer(QDialog* dialog) {
    QPointer<QDialog> watched = dialog;
    watched->open();
    const int result = co_await qCoro(watched.data(), &QDialog::finished);
    co_return watched ? result : int(QDialog::Rejected);
}

QCoro::Task<QStringList> choose(QWidget* parent, QString nameFilter, bool multiple) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilter.isEmpty()) dialog->setNameFilter(nameFilter);
    const int result = co_await answer(dialog.data());
    // The dialog can be deleted together with its parent window during the wait, so it is checked
    // before being touched.
    if (!dialog) co_return QStringList();
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    co_return chosen;
}

}  // namespace file_open_dialog
