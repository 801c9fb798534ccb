#pragma once

#include <QCoroTask>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMessageBox;
class UpdateChecker;

// The program's one window: hosts the application and offers "Check for Updates…" in the
// application menu. Closing it ends the program.
class MainHostWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainHostWindow(UpdateChecker& updater, QWidget* parent = nullptr);

    QAction* checkForUpdatesAction() const { return checkForUpdates_; }
    QAction* quitAction() const { return quit_; }
    // The manual check of the menu item: one at a time, its outcome told in a notice.
    QCoro::Task<> checkForUpdates();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The menu's texts in the application's language (Arabic while it runs right to left).
    void retranslate();
    QString tr2(const char* en, const char* ar) const;
    void showNotice(const QString& text);

    UpdateChecker& updater_;
    QAction* checkForUpdates_ = nullptr;
    QAction* quit_ = nullptr;
    QPointer<QMessageBox> notice_;
    bool checking_ = false;
};
