#include <gtest/gtest.h>

#include <QUuid>

#include "support/development_tenant.h"
#include "support/store_day.h"
#include "support/temp_profile.h"
#include "sweep/control_sweep.h"

using namespace std::chrono_literals;

namespace {

// The controls that are meant to do nothing yet, by object name.
const std::set<QString>& inertControls() {
    static const std::set<QString> inert = {
        // "Start Attendance" in the attendance header: no action yet.
        QStringLiteral("attendanceStartButton"),
    };
    return inert;
}

enum class Device { store, personal };

// One account's program: signed in, its device bound, at the landing.
class SweepDay {
public:
    SweepDay(DevelopmentTenant::Account account, Device device) : account_(std::move(account)), device_(device) {}

    bool start() {
        day_.start();
        return home();
    }

    // Back to the landing from wherever the last press left the program.
    bool home() {
        for (int attempt = 0; attempt < 4; ++attempt) {
            AppRouter* router = AppRouter::maybeOf(day_.window().centralWidget());
            if (router && router->location() == QStringLiteral("/landing") && router->depth() == 1 &&
                day_.find(QStringLiteral("storeModeLandingScreen")))
                return true;
            if (day_.find(QStringLiteral("LoginScreen"))) {
                if (!day_.fillSignIn(account_) || !day_.tap(QStringLiteral("signIn"))) return false;
                test_support::waitUntil([&] {
                    return day_.find(QStringLiteral("ModeChoicePage")) || day_.find(QStringLiteral("storeModeLandingScreen"));
                }, 10s);
                continue;
            }
            if (day_.find(QStringLiteral("ModeChoicePage"))) {
                if (device_ == Device::store) {
                    if (!day_.bindStoreDevice(QStringLiteral("Sweep ") + QUuid::createUuid().toString(QUuid::Id128).left(6)))
                        return false;
                } else if (!day_.click(QStringLiteral("personalChoice")) || !day_.click(QStringLiteral("continueButton"))) {
                    return false;
                }
                day_.waitFor(QStringLiteral("storeModeLandingScreen"));
                continue;
            }
            if (router) router->go(AppRoute::landing);
            test_support::waitUntil([&] {
                return router && router->location() == QStringLiteral("/landing") &&
                       day_.find(QStringLiteral("storeModeLandingScreen"));
            }, 10s);
        }
        return false;
    }

    // Sweeps the landing, then every screen of its "All screens" row.
    void sweepAll(const std::set<QString>& leaveOut = {}) {
        ControlSweep sweep(day_, tenant_, profile_.path(), inertControls(), [this] { return home(); });
        std::vector<ControlSweep::Result> results;
        std::vector<QString> screens;
        results.push_back(sweep.sweep(QStringLiteral("landing"), [] { return true; }));
        screens.push_back(QStringLiteral("landing"));
        ASSERT_TRUE(home()) << day_.describe().toStdString();
        QStringList links;
        for (QWidget* w : day_.find(QStringLiteral("landingHubLinks"))->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"landingHub")) links << w->objectName();
        int pressed = 0;
        for (const QString& link : links) {
            if (leaveOut.count(link)) continue;
            const std::vector<QString> landingKeys = sweep.controlKeys();
            results.push_back(sweep.sweep(link, [this, link] {
                if (!day_.tap(link)) return false;
                return test_support::waitUntil([&] {
                    AppRouter* router = AppRouter::maybeOf(day_.window().centralWidget());
                    return router && router->location() != QStringLiteral("/landing");
                }, 10s);
            }, std::set<QString>(landingKeys.begin(), landingKeys.end())));
            screens.push_back(link);
        }
        for (std::size_t i = 0; i < results.size(); ++i) {
            pressed += results[i].pressed;
            EXPECT_TRUE(results[i].dead.isEmpty()) << account_.email.toStdString() << " " << screens[i].toStdString()
                                                   << ": nothing happened after pressing " << results[i].dead.join(u", ").toStdString();
            EXPECT_TRUE(results[i].missing.isEmpty()) << account_.email.toStdString() << " " << screens[i].toStdString()
                                                      << ": did not show again " << results[i].missing.join(u", ").toStdString();
        }
        std::cout << "[sweep] " << account_.email.toStdString() << ": " << pressed << " controls pressed in all" << std::endl;
        EXPECT_GT(pressed, 0);
    }

    StoreDay& day() { return day_; }

private:
    TempProfile profile_;
    DevelopmentTenant tenant_;
    StoreDay day_{tenant_};
    DevelopmentTenant::Account account_;
    Device device_;
};

TEST(SweepTest, AdministratorOnAStoreDevice) {
    SweepDay day(DevelopmentTenant::administrator(), Device::store);
    ASSERT_TRUE(day.start()) << day.day().describe().toStdString();
    day.sweepAll();
}

TEST(SweepTest, EmployeeOnAPersonalDevice) {
    SweepDay day(DevelopmentTenant::employee(), Device::personal);
    ASSERT_TRUE(day.start()) << day.day().describe().toStdString();
    day.sweepAll();
}

TEST(SweepTest, DriverOnAPersonalDevice) {
    SweepDay day(DevelopmentTenant::driver(), Device::personal);
    ASSERT_TRUE(day.start()) << day.day().describe().toStdString();
    day.sweepAll();
}

}  // namespace
