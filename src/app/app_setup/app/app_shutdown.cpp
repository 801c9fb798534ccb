#include "app_setup/app/app_shutdown.h"

#include <QCoreApplication>
#include <QEvent>

AppShutdown::AppShutdown(QMainWindow& window, std::function<void()> releaseServices, QObject* parent)
    : QObject(parent), window_(&window), releaseServices_(std::move(releaseServices)) {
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
    if (done_) return;
    release();
    QCoreApplication::exit(0);
}

void AppShutdown::release() {
    if (done_) return;
    done_ = true;
    // The root's screens and state holders let go of their services before the registry does.
    if (window_) delete window_->takeCentralWidget();
    if (releaseServices_) releaseServices_();
}
