#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace file_open_dialog {

// The platform's file-open dialog over `parent`'s window, opened without a nested event loop: the
// files chosen, none when cancelled. `nameFilter` as QFileDialog takes it (empty: every file).
QCoro::Task<QStringList> choose(QWidget* parent, QString nameFilter, bool multiple);

// A dialog opened without a nested event loop: its result once it finishes (Rejected when it is
// deleted first). The caller reads its answer and then deletes it: a dialog deleted on close would
// be gone before the queued resumption, which then never comes.
QCoro::Task<int> answer(QDialog* dialog);

}  // namespace file_open_dialog
