#include "app_setup/app/app_runner.h"

#include <QApplication>
#include <QMainWindow>

int runVantoApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VANTO Dudedev"));
    window.resize(1400, 950);
    window.show();
    return QApplication::exec();
}
