#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <functional>

// Ends the run in order once the main window has closed (its Quit item, its close button or the
// platform's quit shortcut), while the event loop still runs: the application root goes first,
// then the services (the last made first; the database closes its file on its own thread), then
// the event loop stops with exit code 0. An event loop stopped some other way gets the same steps
// as it ends.
class AppShutdown : public QObject {
    Q_OBJECT
public:
    AppShutdown(QMainWindow& window, std::function<void()> releaseServices, QObject* parent = nullptr);
    ~AppShutdown() override;

    // The steps above; later calls do nothing.
    void run();
    bool hasRun() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QPointer<QMainWindow> window_;
    std::function<void()> releaseServices_;
    bool done_ = false;
};
