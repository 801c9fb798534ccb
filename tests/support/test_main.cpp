#include <QApplication>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The process registry's clock, as the composition root registers it, for the roots that
    // tests build over the process registry.
    sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&Clock::system(), [](Clock*) {}));
    // The application's clock, which kit widgets built without one run on.
    provideApplicationClock(std::shared_ptr<Clock>(&Clock::system(), [](Clock*) {}));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
