// The development tenant as a program: `vanto_dev_tenant [--port N] [--socket-port N] [--items N]`
// serves the central sign-in host and the tenant "demo" on 127.0.0.1, and its realtime server (the
// Pusher protocol) on a second port, until it receives SIGINT or SIGTERM. It prints
// "listening on http://127.0.0.1:<port>" and then "realtime on ws://127.0.0.1:<port>/app/<key>"
// once ready. VANTO_DEV_SOCKET_SECRET names the realtime application's secret (default
// "development-secret"). Control endpoints (JSON bodies; README.md lists one curl line for each):
//   GET  /_dev/ledger                      orders received by uuid, duplicates, replays, each module's records
//   POST /_dev/faults  {path, fault, count, status}   fault: status, timeout, drop, processed_then_timeout
//   POST /_dev/feed    {list, record}      a change appended to the feed (list: items, customers, pos)
//   POST /_dev/revoke  {tokens}            "session" (a new POS session token) or "all"
//   POST /_dev/stopped {stopped}           drop every request while true
//   POST /_dev/replay  {on}                the Idempotency-Key replay on or off
//   POST /_dev/broadcast {channel, event, data}   a realtime event to the channel's subscribers
// and the modules' own (orders, delivery, inventory, tasks, attendance, tickets, notifications).
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

#include "support/development_tenant.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DevelopmentTenant::Options options;
    options.recordRequests = false;
    if (const QByteArray secret = qgetenv("VANTO_DEV_SOCKET_SECRET"); !secret.isEmpty()) options.socketSecret = secret;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const int value = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
        if (!ok || value < 0) {
            std::fprintf(stderr, "vanto_dev_tenant: %s needs a number\n", qPrintable(args[i]));
            return 2;
        }
        if (args[i] == u"--port") options.port = value;
        else if (args[i] == u"--socket-port") options.socketPort = value;
        else if (args[i] == u"--items") options.items = value;
        else {
            std::fprintf(stderr, "usage: vanto_dev_tenant [--port N] [--socket-port N] [--items N]\n");
            return 2;
        }
    }

    // SIGINT and SIGTERM arrive as reads of a descriptor on the event loop; blocked before the
    // server's threads start, so none of them takes the signal.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    const int signals = signalfd(-1, &stop, SFD_CLOEXEC);
    if (signals < 0) {
        std::perror("vanto_dev_tenant: signalfd");
        return 1;
    }
    QSocketNotifier onSignal(signals, QSocketNotifier::Read);
    QObject::connect(&onSignal, &QSocketNotifier::activated, &app, [signals] {
        signalfd_siginfo info;
        if (read(signals, &info, sizeof info) > 0) QCoreApplication::quit();
    });

    DevelopmentTenant tenant(options);
    if (tenant.port() == 0) {
        std::fprintf(stderr, "vanto_dev_tenant: port %d is taken\n", options.port);
        return 1;
    }
    if (tenant.socketPort() == 0) {
        std::fprintf(stderr, "vanto_dev_tenant: socket port %d is taken\n", options.socketPort);
        return 1;
    }
    std::printf("vanto_dev_tenant: listening on http://127.0.0.1:%d (%d items)\n", tenant.port(), options.items);
    std::printf("vanto_dev_tenant: realtime on %s\n", qPrintable(tenant.socketUrl()));
    for (const DevelopmentTenant::Account& account : DevelopmentTenant::accounts())
        std::printf("  %s / %s (employee %s, PIN %s)\n", qPrintable(account.email), qPrintable(account.password),
                    qPrintable(account.employeeId), qPrintable(account.pin));
    std::fflush(stdout);
    // The realtime links, one line each, so a run shows the program's socket joining its channels.
    const auto say = [](const QString& line) {
        std::printf("realtime: %s\n", qPrintable(line));
        std::fflush(stdout);
    };
    PusherTestServer& realtime = tenant.realtime();
    QObject::connect(&realtime, &PusherTestServer::linkGreeted, &app,
                     [say](const QString& socketId) { say(QStringLiteral("link %1 open").arg(socketId)); });
    QObject::connect(&realtime, &PusherTestServer::subscriptionConfirmed, &app, [say](const QString& socketId, const QString& channel) {
        say(QStringLiteral("link %1 joined %2").arg(socketId, channel));
    });
    QObject::connect(&realtime, &PusherTestServer::subscriptionRefused, &app, [say](const QString& socketId, const QString& channel) {
        say(QStringLiteral("link %1 refused %2 (bad signature)").arg(socketId, channel));
    });
    const int code = QCoreApplication::exec();
    close(signals);
    return code;
}
