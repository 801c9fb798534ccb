#pragma once

#include <QCoroTask>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "app_setup/app/boot_report.h"
#include "app_setup/app/boot_steps.h"
#include "app_setup/app/ui_binding.h"

class Clock;
class UpdateChecker;

// What the program hands the application: its main window, its update checker and its manual
// update check (the menu item's, which tells the user how it went), which the settings menu and
// the compact drawer run too; without one they offer nothing.
struct PlatformServices {
    QMainWindow* window = nullptr;
    UpdateChecker* updater = nullptr;
    std::function<QCoro::Task<>()> checkForUpdates{};
    // The run's clock: the quit's wait for the database's calls in flight is bounded on it.
    Clock* clock = nullptr;
};

// Starts the application in timed phases. The boot (window, error tracking, registry)
// fails for good; the launch (update check, composition, root) can be retried from the
// fallback screen. The window's first frame is held back until the launch ends.
class AppRunner {
public:
    AppRunner(QStringList arguments, BootReport& report, PlatformServices services, BootSteps steps);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    QCoro::Task<> run();

    const QStringList& arguments() const { return arguments_; }
    const BootReport& report() const { return report_; }
    UiBinding* binding() const { return binding_.get(); }
    ErrorTrackingManager* errorTracking() const { return errorTracking_.get(); }

private:
    QCoro::Task<> boot();
    QCoro::Task<> launch();
    void runApp(QWidget* app);

    QStringList arguments_;
    BootReport& report_;
    PlatformServices services_;
    BootSteps steps_;
    std::unique_ptr<UiBinding> binding_;
    std::unique_ptr<ErrorTrackingManager> errorTracking_;
    QString stage_;  // where the start-up is, for the failure's trace
};

// The program's start with its boot steps: the application object exists; runs the event loop to the end.
int runVantoApplication(QStringList arguments, PlatformServices services, BootSteps steps);
