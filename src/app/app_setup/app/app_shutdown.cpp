#include "app_setup/app/app_shutdown.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

AppShutdown::AppShutdown(QMainWindow& window, std::function<void()> releaseServices,
                         std::function<std::shared_ptr<AppDatabase>()> database, Clock* clock,
                         std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent),
      window_(&window),
      releaseServices_(std::move(releaseServices)),
      database_(std::move(database)),
      clock_(clock),
      limit_(limit) {
    window.installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppShutdown::release);
}

AppShutdown::~AppShutdown() {
    if (window_) window_->removeEventFilter(this);
}

bool AppShutdown::eventFilter(QObject* watched, QEvent* event) {
    // The window may refuse the close: only a window that is gone once the event is handled ends the run.
    if (watched == window_ && event->type() == QEvent::Close) {
        QMetaObject::invokeMethod(
            this, [this] { if (window_ && !window_->isVisible()) run(); }, Qt::QueuedConnection);
    }
    return false;
}

void AppShutdown::run() {
    if (done_ || settling_) return;
    const std::shared_ptr<AppDatabase> database = database_ ? database_() : nullptr;
    if (!database || database->isIdle() || !clock_) {
        end();
        return;
    }
    // A call cut off by the process's end could leave the file mid-write (its log, or an upgrade between
    // its steps). The limit keeps a call that hangs from keeping the program from quitting.
    connect(database.get(), &AppDatabase::idle, this, &AppShutdown::end, Qt::SingleShotConnection);
    settling_ = clock_->singleShot(limit_, [this] {
        timedOut_ = true;
        end();
    });
}

void AppShutdown::end() {
    if (done_) return;
    if (settling_) settling_->stop();
    release();
    QCoreApplication::exit(0);
}

void AppShutdown::release() {
    if (done_) return;
    done_ = true;
    // Held past the registry's release: paused tasks may still hold it, and would keep the file open.
    const std::shared_ptr<AppDatabase> database = database_ ? database_() : nullptr;
    // The root's screens and state holders let go of their services before the registry does.
    if (window_) delete window_->takeCentralWidget();
    if (releaseServices_) releaseServices_();
    // Closing waits for the calls already sent; one that hung past the limit is left to the process's
    // end, and SQLite recovers the file at its next opening.
    if (database && !timedOut_) database->close();
}
