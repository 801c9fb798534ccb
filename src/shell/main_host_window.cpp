#include "main_host_window.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>

#include "app_setup/app/boot_steps.h"
#include "core/helpers/detached.h"
#include "core/services/update/launch_update_helper.h"

MainHostWindow::MainHostWindow(UpdateChecker& updater, QWidget* parent) : QMainWindow(parent), updater_(updater) {
    setObjectName(QStringLiteral("mainHostWindow"));
    QMenu* appMenu = menuBar()->addMenu(QApplication::applicationDisplayName());
    appMenu->setObjectName(QStringLiteral("applicationMenu"));
    checkForUpdates_ = appMenu->addAction(checkForUpdatesText);
    checkForUpdates_->setObjectName(QStringLiteral("checkForUpdatesAction"));
    checkForUpdates_->setMenuRole(QAction::ApplicationSpecificRole);
    connect(checkForUpdates_, &QAction::triggered, this, [this] { detached(checkForUpdates()); });
    appMenu->addSeparator();
    // Closing the window ends the run (the application's shutdown follows the close).
    quit_ = appMenu->addAction(QStringLiteral("Quit"));
    quit_->setObjectName(QStringLiteral("quitAction"));
    // The platform's quit keys; Ctrl+Q where the platform names none.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) quitKeys = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    quit_->setShortcuts(quitKeys);
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, this, &QWidget::close);
}

QCoro::Task<> MainHostWindow::checkForUpdates() {
    if (checking_) co_return;
    checking_ = true;
    QPointer<MainHostWindow> self(this);
    const auto result = co_await LaunchUpdateHelper(updater_, LaunchUpdateHelper::defaultFeedUrl(),
                                                boot_steps::updateFailureReporter())
                           .checkForUpdate();
    if (!self) co_return;
    checking_ = false;
    if (!result) {
        showNotice(QStringLiteral("Could not check for updates. Please try again later."));
    } else if (result->updateAvailable && result->newest) {
        showNotice(QStringLiteral("Version %1 is available (you have %2).")
                       .arg(result->newest->displayVersion(), result->currentVersion));
    } else {
        showNotice(QStringLiteral("You are up to date (version %1).").arg(result->currentVersion));
    }
}

void MainHostWindow::showNotice(const QString& text) {
    if (!notice_) {
        notice_ = new QMessageBox(QMessageBox::Information, checkForUpdatesText.chopped(1), {}, QMessageBox::Ok, this);
        notice_->setObjectName(QStringLiteral("updateNotice"));
        notice_->setAttribute(Qt::WA_DeleteOnClose);
    }
    notice_->setText(text);
    notice_->open();  // not modal to the event loop: no nested loop
}
