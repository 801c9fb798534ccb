/*
 * Shows the palette as a window-modal dialog, one at a time, and suspends the caller until it
 * finishes.
 */
#include "features/global_search/view/global_search_modal.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <qcorosignal.h>

namespace {
// Clears itself when the dialog is destroyed, so no code resets it. Until the deferred deletion
// has run, the palette still counts as open.
QPointer<QDialog> openPalette;
}

bool GlobalSearchModal::isOpen() { return !openPalette.isNull(); }

QCoro::Task<> GlobalSearchModal::show(QWidget* context) {
    if (openPalette) co_return;
    QPointer<QDialog> dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("globalSearchPalette"));
    dialog->setWindowTitle(QStringLiteral("Search"));
    auto* column = new QVBoxLayout(dialog);
    auto* label = new QLabel(QStringLiteral("Command palette"), dialog);
    label->setObjectName(QStringLiteral("globalSearchPlaceholder"));
    column->addWidget(label);
    dialog->setModal(true);
    openPalette = dialog;
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The parent window may have destroyed the dialog during the wait.
    if (dialog) dialog->deleteLater();
}
