#include <gtest/gtest.h>

#include <QLabel>
#include <QUuid>

#include "support/development_tenant.h"
#include "support/store_day.h"
#include "support/temp_profile.h"
#include "core/state/scope.h"
#include "features/authenticate/view/auth_bloc.h"
#include "sweep/control_sweep.h"

using namespace std::chrono_literals;

namespace {

// The controls that are meant to do nothing, by object name (or "screen:name" where the name is
// shared with controls that do act elsewhere), each with the reason.
const std::map<QString, QString>& inertControls() {
    static const std::map<QString, QString> inert = {
        {"startAttendanceButton", "the attendance header's \"Start Attendance\" has no action yet"},
        {"landing:footerReload", "the landing gives the wide footer's \"Reload\" no action"},
        {"inventoryCreateOrder", "the inventory page's \"Create order\" has no effect"},
        {"landingHub_design-system:appActionButton", "the showcase's \"Filled\", \"Outlined\" and \"Text\" buttons do nothing"},
        {"landingHub_design-system:appActionButton#1", "the showcase's \"Filled\", \"Outlined\" and \"Text\" buttons do nothing"},
        {"landingHub_design-system:appTextLink", "the showcase's \"Filled\", \"Outlined\" and \"Text\" buttons do nothing"},
        {"landingHub_design-system:feedbackRetry", "the showcase's feedback state has a retry that does nothing"},
        {"ordersTab_all", "the status tab on show: pressed again it stays"},
        {"ordersDataset_all", "the data set on show: pressed again it stays"},
        {"taskTab0", "the tasks tab on show: pressed again it stays"},
        {"posOrderTabChip", "the cart tab on show: pressed again it stays"},
        {"posOrderTabChip#1", "the cart tab on show: pressed again it stays"},
        {"pageChip-1", "the page on show: pressed again it stays"},
        {"inboxTabButton", "the notifications tab on show: pressed again it stays"},
        {"dynamicFilterReset", "the filter sheet's Reset, always enabled, empties the draft: with nothing set it changes nothing"},
        {"posKeypad", "a keypad tap with no line in the active cart tab does nothing"},
    };
    return inert;
}

std::set<QString> inertNames() {
    std::set<QString> names;
    for (const auto& [name, reason] : inertControls()) names.insert(name);
    return names;
}

enum class Device { store, personal };

// One account's program: signed in, its device bound, at the landing.
class SweepDay {
public:
    SweepDay(DevelopmentTenant::Account account, Device device) : account_(std::move(account)), device_(device) {}

    // A store device the administrator binds and leaves for the account to sign in on. A store
    // device's menu has no Log Out: the administrator is signed out as the rebind wizard's end
    // does it, through the sign-in state holder above the screens; the device stays bound.
    bool startOnABoundDevice() {
        const DevelopmentTenant::Account account = account_;
        account_ = DevelopmentTenant::administrator();
        if (!start()) return false;
        account_ = account;
        AuthBloc* auth = Scope::maybeOf<AuthBloc>(day_.find(QStringLiteral("storeModeLandingScreen")));
        if (!auth) return false;
        auth->add(AuthLogoutRequest{false});
        if (!day_.waitFor(QStringLiteral("LoginScreen"))) return false;
        return home();
    }

    bool start() {
        // As the shell's menu item does: the outcome in a notice of its own.
        day_.setUpdateCheck([]() -> QCoro::Task<> {
            auto* notice = new QLabel(QStringLiteral("You're up to date."));
            notice->setObjectName(QStringLiteral("updateNotice"));
            notice->setAttribute(Qt::WA_DeleteOnClose);
            notice->show();
            co_return;
        });
        day_.start();
        const bool at = home();
        return at;
    }

    // Back to the landing from wherever the last press left the program.
    bool home() {
        for (int attempt = 0; attempt < 6; ++attempt) {
            AppRouter* router = AppRouter::maybeOf(day_.window().centralWidget());
            if (!router || router->location() == QStringLiteral("/splash")) {
                test_support::waitUntil([&] {
                    router = AppRouter::maybeOf(day_.window().centralWidget());
                    return router && router->location() != QStringLiteral("/splash");
                }, 15s);
                continue;
            }
            if (router && router->location() == QStringLiteral("/landing") && day_.find(QStringLiteral("storeModeLandingScreen")))
                return true;
            if (day_.find(QStringLiteral("LoginScreen"))) {
                if (qEnvironmentVariableIsSet("SWEEP_VERBOSE")) std::cout << "[sweep] signing in: " << day_.texts().join(u'|').toStdString() << std::endl;
                if (!day_.fillSignIn(account_) || !day_.tap(QStringLiteral("signIn"))) return false;
                test_support::waitUntil([&] {
                    return day_.find(QStringLiteral("ModeChoicePage")) || day_.find(QStringLiteral("storeModeLandingScreen"));
                }, 10s);
                continue;
            }
            if (day_.find(QStringLiteral("ModeChoicePage"))) {
                // A bound device's sign-in may pass the mode choice on its way to the landing: a
                // bind that finds no wizard is tried again on the next turn.
                if (device_ == Device::store) {
                    day_.bindStoreDevice(QStringLiteral("Sweep ") + QUuid::createUuid().toString(QUuid::Id128).left(6));
                } else if (day_.click(QStringLiteral("personalChoice"))) {
                    day_.click(QStringLiteral("continueButton"));  // the page may go on by itself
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
        ControlSweep sweep(day_, tenant_, profile_.path(), inertNames(), [this] { return home(); });
        std::vector<ControlSweep::Result> results;
        std::vector<QString> screens;
        results.push_back(sweep.sweep(QStringLiteral("landing"), [] { return true; }));
        screens.push_back(QStringLiteral("landing"));
        ASSERT_TRUE(home()) << day_.describe().toStdString();
        // The app bar and footer the landing shares with every screen were pressed there.
        const std::vector<QString> landingKeys = sweep.controlKeys();
        QWidget* hub = day_.find(QStringLiteral("landingHubLinks"));
        ASSERT_NE(hub, nullptr) << day_.describe().toStdString();
        QStringList links;
        for (QWidget* w : hub->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"landingHub_")) links << w->objectName();
        int pressed = 0;
        for (const QString& link : links) {
            if (leaveOut.count(link)) continue;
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
            // A control whose name follows the data (a count, a page) may not come back under it.
            if (!results[i].missing.isEmpty())
                std::cout << "[sweep] " << screens[i].toStdString() << ": did not show again "
                          << results[i].missing.join(u", ").toStdString() << std::endl;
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

TEST(SweepTest, CashierOnAStoreDevice) {
    SweepDay day(DevelopmentTenant::cashier(), Device::store);
    ASSERT_TRUE(day.startOnABoundDevice()) << day.day().describe().toStdString();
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
