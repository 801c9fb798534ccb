// The development tenant as a program: `vanto_dev_tenant [--port N] [--items N]` serves the central
// sign-in host and the tenant "demo" on 127.0.0.1 until it receives SIGINT or SIGTERM. It prints
// "listening on http://127.0.0.1:<port>" once ready. Control endpoints (JSON bodies):
//   GET  /_dev/ledger                      orders received by uuid, duplicates, replays
//   POST /_dev/faults  {path, fault, count, status}   fault: status, timeout, drop, processed_then_timeout
//   POST /_dev/feed    {list, record}      a change appended to the feed (list: items, customers, pos)
//   POST /_dev/revoke  {tokens}            "session" (a new POS session token) or "all"
//   POST /_dev/stopped {stopped}           drop every request while true
//   POST /_dev/replay  {on}                the Idempotency-Key replay on or off
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>

#include "support/development_tenant.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DevelopmentTenant::Options options;
    options.recordRequests = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        bool ok = false;
        const int value = args[i + 1].toInt(&ok);
        if (!ok || value < 0) {
            std::fprintf(stderr, "vanto_dev_tenant: %s needs a number\n", qPrintable(args[i]));
            return 2;
        }
        if (args[i] == u"--port") options.port = value;
        else if (args[i] == u"--items") options.items = value;
        else {
            std::fprintf(stderr, "usage: vanto_dev_tenant [--port N] [--items N]\n");
            return 2;
        }
    }

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the server's threads start

    DevelopmentTenant tenant(options);
    if (tenant.port() == 0) {
        std::fprintf(stderr, "vanto_dev_tenant: port %d is taken\n", options.port);
        return 1;
    }
    const DevelopmentTenant::Account admin = DevelopmentTenant::administrator();
    const DevelopmentTenant::Account till = DevelopmentTenant::cashier();
    std::printf("vanto_dev_tenant: listening on http://127.0.0.1:%d (%d items)\n", tenant.port(), options.items);
    std::printf("  administrator %s / %s\n  cashier %s / %s (employee %s, PIN %s)\n", qPrintable(admin.email),
                qPrintable(admin.password), qPrintable(till.email), qPrintable(till.password),
                qPrintable(till.employeeId), qPrintable(till.pin));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
