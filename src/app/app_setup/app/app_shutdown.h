#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class AppDatabase;
class Clock;
class ClockTimer;

// Ends the run in order once the main window has closed (its Quit item, its close button or the
// platform's quit shortcut), while the event loop still runs: the database's calls in flight finish
// first (the loop runs on until it is idle), then the application root goes, then the services (the
// last made first), then the database is closed, and the event loop stops with exit code 0. The wait
// needs the run's clock; without one, or for an event loop stopped some other way, the steps run at
// once.
class AppShutdown : public QObject {
    Q_OBJECT
public:
    // How long the calls in flight may take before the run ends without them.
    static constexpr std::chrono::milliseconds settleLimit{3000};

    AppShutdown(QMainWindow& window, std::function<void()> releaseServices,
                std::function<std::shared_ptr<AppDatabase>()> database = {}, Clock* clock = nullptr,
                std::chrono::milliseconds limit = settleLimit, QObject* parent = nullptr);
    ~AppShutdown() override;

    // The steps above; later calls do nothing.
    void run();
    bool hasRun() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end();
    void release();

    QPointer<QMainWindow> window_;
    std::function<void()> releaseServices_;
    std::function<std::shared_ptr<AppDatabase>()> database_;
    Clock* clock_;
    std::chrono::milliseconds limit_;
    std::unique_ptr<ClockTimer> settling_;
    bool timedOut_ = false;
    bool done_ = false;
};
