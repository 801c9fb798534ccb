#include <QApplication>

#include "app_setup/app/app_runner.h"
#include "app_setup/app/window_manager_handler.h"
#include "core/helpers/clock.h"
#include "core/helpers/local_time_zone.h"
#include "app_setup/app/guarded_application.h"
#include "core/services/update/update_checker.h"
#include "main_host_window.h"

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication::setApplicationName(QStringLiteral("vanto_dudedev"));
    QApplication::setOrganizationName(QStringLiteral("Vanto"));
    QApplication::setApplicationDisplayName(WindowManagerHandler::title);
    QApplication::setApplicationVersion(QStringLiteral(VANTO_VERSION));

    GuardedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);

    UpdateChecker updater(QApplication::applicationVersion(), Clock::system());
    MainHostWindow window(updater);
    window.resize(WindowManagerHandler::initialSize);
    return runVantoApplication(QApplication::arguments(), PlatformServices{&window, &updater});
}
