/*
 * Controls when the main window appears through two flags: deferred_ holds back showAndFocus(),
 * and released_, set once, makes later deferrals do nothing.
 */
#include "app_setup/app/ui_binding.h"

UiBinding::UiBinding(QMainWindow& window, QObject* parent) : QObject(parent), window_(&window) {}

void UiBinding::deferFirstFrame() {
    if (!released_) deferred_ = true;
}

void UiBinding::allowFirstFrame() {
    if (released_) return;
    // Both flags change before the window is shown and the signal sent, so a slot calling back in
    // finds the released state.
    released_ = true;
    deferred_ = false;
    present();
    Q_EMIT firstFrameAllowed();
}

void UiBinding::showAndFocus() {
    if (!deferred_) present();
}

void UiBinding::present() {
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void UiBinding::runApp(QWidget* app) {
    if (!window_) return;
    if (QWidget* previous = window_->takeCentralWidget()) {
        previous->hide();
        previous->deleteLater();  // it may be the sender of the click that led here
    }
    window_->setCentralWidget(app);
    if (app && window_->isVisible()) app->show();  // the layout would show it only later
    Q_EMIT appChanged(app);
}

QWidget* UiBinding::currentApp() const { return window_ ? window_->centralWidget() : nullptr; }
