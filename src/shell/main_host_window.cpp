/*
 * Builds the main window with its application menu and runs the manual update check as a
 * coroutine. checkForUpdates() awaits the feed's answer and hands one of three texts to
 * showNotice(), which keeps a single message box. The menu texts come from retranslate(), at
 * construction and again when the layout direction changes.
 */
#include "main_host_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QMessageBox>

#include "injection_container/boot_steps.h"
#include "core/helpers/detached.h"
#include "core/services/update/launch_update_helper.h"

MainHostWindow::MainHostWindow(UpdateChecker& updater, QWidget* parent) : QMainWindow(parent), updater_(updater) {
    setObjectName(QStringLiteral("mainHostWindow"));
    QMenu* appMenu = menuBar()->addMenu(QApplication::applicationDisplayName());
    appMenu->setObjectName(QStringLiteral("applicationMenu"));
    // Created without text; retranslate() at the end of the constructor fills it in.
    checkForUpdates_ = appMenu->addAction(QString());
    checkForUpdates_->setObjectName(QStringLiteral("checkForUpdatesAction"));
    checkForUpdates_->setMenuRole(QAction::ApplicationSpecificRole);
    // A signal handler cannot await, so the coroutine is started detached.
    connect(checkForUpdates_, &QAction::triggered, this, [this] { detached(checkForUpdates()); });
    appMenu->addSeparator();
    // Closing the window ends the run (the application's shutdown follows the close).
    quit_ = appMenu->addAction(QString());
    quit_->setObjectName(QStringLiteral("quitAction"));
    // The platform's quit keys; Ctrl+Q where the platform names none.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) quitKeys = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    quit_->setShortcuts(quitKeys);
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, this, &QWidget::close);
    // Must follow the creation of both actions, which it dereferences.
    retranslate();
}

QString MainHostWindow::tr2(const char* en, const char* ar) const {
    return QString::fromUtf8(QGuiApplication::layoutDirection() == Qt::RightToLeft ? ar : en);
}

void MainHostWindow::retranslate() {
    checkForUpdates_->setText(tr2("Check for Updates\u2026", "التحقّق من وجود تحديث\u2026"));
    quit_->setText(tr2("Quit", "إنهاء"));
    if (notice_) notice_->setWindowTitle(tr2("Check for Updates", "التحقّق من وجود تحديث"));
}

void MainHostWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) retranslate();
}

QCoro::Task<> MainHostWindow::checkForUpdates() {
    if (checking_) co_return;
    // Set before the first suspension, so a second trigger during the wait returns at once.
    checking_ = true;
    // The window may be destroyed while the check is awaited; the pointer then turns null, and no
    // member may be touched after the wait until it has been tested.
    QPointer<MainHostWindow> self(this);
    const auto result = co_await LaunchUpdateHelper(updater_, LaunchUpdateHelper::defaultFeedUrl(),
                                                boot_steps::updateFailureReporter())
                           .checkForUpdate();
    if (!self) co_return;
    checking_ = false;
    if (!result) {
        showNotice(tr2("Could not check for updates. Please try again later.", "تعذّر التحقّق من وجود تحديث. حاول مرة أخرى لاحقًا."));
    } else if (result->updateAvailable && result->newest) {
        showNotice(tr2("Version %1 is available (you have %2).", "الإصدار %1 متاح (لديك %2).")
                       .arg(result->newest->displayVersion(), result->currentVersion));
    } else {
        showNotice(tr2("You are up to date (version %1).", "لديك أحدث إصدار (%1).").arg(result->currentVersion));
    }
}

void MainHostWindow::showNotice(const QString& text) {
    // The box deletes itself on close, which resets this QPointer, so the next notice builds a new
    // one. While a box is still open it is reused and only its text changes.
    if (!notice_) {
        notice_ = new QMessageBox(QMessageBox::Information, tr2("Check for Updates", "التحقّق من وجود تحديث"), {}, QMessageBox::Ok,
                                  this);
        notice_->setObjectName(QStringLiteral("updateNotice"));
        notice_->setAttribute(Qt::WA_DeleteOnClose);
    }
    notice_->setText(text);
    notice_->open();  // not modal to the event loop: no nested loop
}
