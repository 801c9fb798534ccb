#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>

class AppActionButton;

// The confirmation sheet's content: the message over Cancel and the destructive confirm button.
// Confirm turns it busy (both buttons off, a spinner in place of the label) and closes the sheet.
class PosDeleteConfirmationContent : public QWidget {
public:
    PosDeleteConfirmationContent(const QString& message, const QString& confirmLabel, std::function<void()> onConfirmed,
                                 QWidget* context, QWidget* parent = nullptr);
    bool isBusy() const { return busy_; }
    AppActionButton* cancelButton() const { return cancel_; }
    AppActionButton* confirmButton() const { return confirm_; }
    void handleConfirm();

private:
    std::function<void()> onConfirmed_;
    AppActionButton* cancel_;
    AppActionButton* confirm_;
    bool busy_ = false;
};

// Opens the destructive confirmation sheet; `onConfirm` runs once the sheet has closed after a
// confirm. Completes when the sheet has closed (and `onConfirm` has run).
QCoro::Task<> PosDeleteConfirmationModal(QWidget* context, QString title, QString message, QString confirmLabel,
                                         std::function<QCoro::Task<>()> onConfirm);
