#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <unistd.h>

#include "app_setup/app/app_runner.h"
#include "app_setup/app/window_manager_handler.h"
#include "core/helpers/allocator_tuning.h"
#include "core/helpers/clock.h"
#include "core/helpers/local_time_zone.h"
#include "app_setup/app/guarded_application.h"
#include "core/services/update/update_checker.h"
#include "injection_container/boot_steps.h"
#include "injection_container/injection_container.h"
#include "core/networking/network_transport.h"
#include "main_host_window.h"
#ifdef VANTO_DEVELOPMENT_HOSTS
#include "development_hosts.h"
#endif

namespace {

// VANTO_QUIT_WHEN_SHOWN=menu|close[,stdin]: the program asks itself to quit when its window shows (or,
// with ",stdin", at the first line on its standard input once it has shown, so a test asks when what
// it needs has happened), through the Quit item or by closing the window, and says so on standard output.
// For the tests and benchmarks of the exit; nothing happens without it.
class QuitWhenShown : public QObject {
public:
    QuitWhenShown(MainHostWindow& window, const QString& how, Clock& clock)
        : window_(window),
          clock_(clock),
          how_(how.section(QLatin1Char(','), 0, 0)),
          onInput_(how.section(QLatin1Char(','), 1, 1) == QLatin1String("stdin")) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !asked_) {
            asked_ = true;
            if (!onInput_) {
                timer_ = clock_.singleShot(std::chrono::milliseconds(0), [this] { quit(); });
            } else {
                input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
                QObject::connect(input_.get(), &QSocketNotifier::activated, this, [this] {
                    input_->setEnabled(false);
                    quit();
                });
            }
        }
        return false;
    }

private:
    void quit() {
        std::fputs("quit requested\n", stdout);
        std::fflush(stdout);
        if (how_ == QLatin1String("menu")) window_.quitAction()->trigger();
        else window_.close();
    }

    MainHostWindow& window_;
    Clock& clock_;
    std::unique_ptr<ClockTimer> timer_;
    std::unique_ptr<QSocketNotifier> input_;
    QString how_;
    bool onInput_ = false;
    bool asked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    tuneAllocator();
    pinLocalTimeZone();
    QApplication::setApplicationName(QStringLiteral("vanto_dudedev"));
    QApplication::setOrganizationName(QStringLiteral("Vanto"));
    QApplication::setApplicationDisplayName(WindowManagerHandler::title);
    QApplication::setApplicationVersion(QStringLiteral(VANTO_VERSION));

    GuardedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);

#ifdef VANTO_DEVELOPMENT_HOSTS
    // scripts/run names the ports of its development tenant: HTTP and the realtime socket.
    if (const int port = DevelopmentHostsTransport::portFromEnvironment()) {
        const int socketPort = DevelopmentHostsTransport::socketPortFromEnvironment();
        sl.registerLazySingleton<NetworkTransport>([port, socketPort] {
            return std::make_shared<NetworkTransport>(
                NetworkTransport{[port] { return std::make_unique<DevelopmentHostsTransport>(port); },
                                 [socketPort](const QUrl& configured) {
                                     return DevelopmentHostsTransport::socketUrl(configured, socketPort);
                                 }});
        });
    }
#endif
    const int code = [] {
        // The registry's clock, which the boot keeps; held here past the registry's release at quit.
        injection_container::registerClock(sl);
        const std::shared_ptr<Clock> clock = sl.get<Clock>();
        // The checks go through the program's transport, as its other requests do.
        UpdateChecker updater(QApplication::applicationVersion(), *clock,
                              sl.isRegistered<NetworkTransport>() ? sl.get<NetworkTransport>()->make
                                                                  : UpdateChecker::NetworkFactory());
        MainHostWindow window(updater);
        window.resize(WindowManagerHandler::initialSize);
        std::optional<QuitWhenShown> quitWhenShown;
        if (const QString how = qEnvironmentVariable("VANTO_QUIT_WHEN_SHOWN"); !how.isEmpty())
            quitWhenShown.emplace(window, how, *clock);
        PlatformServices platform{&window, &updater, [&window] { return window.checkForUpdates(); }, clock.get()};
        return runVantoApplication(QApplication::arguments(), std::move(platform), boot_steps::standard());
    }();
    // The shutdown has released the services and closed the database. The application object's own
    // teardown would wait for Qt's host-name lookups still in flight, as long as a slow resolver takes
    // to answer (seconds), so the process ends here.
    std::fflush(nullptr);
    std::_Exit(code);
}
