#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/routing/app_route.h"
#include "features/landing/view/pages/landing_modules.h"

class AppPageFrame;
class AppSessionScope;
class Clock;

// What the landing screen is handed by the root: the clock for the greeting, the tasks reset
// before the tasks page opens, and the permission refresh behind "Reload".
struct LandingScreenServices {
    Clock* clock = nullptr;
    std::function<void()> resetTasks;
    std::function<void()> refreshPermissions;
};

// The home screen of a claimed device: whose device it is, a greeting and the modules the mode
// and the session allow, then the hub row of every screen under the landing route. Everything
// is derived from the session snapshot at each build; the screen holds no state of its own.
class StoreModeLandingScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreModeLandingScreen(LandingScreenServices services, QWidget* parent = nullptr);

    std::vector<LandingModule> modules() const;
    std::vector<LandingModule> visibleModules() const;
    bool isLoading() const;
    bool isWideLayout() const { return wide_; }
    AppPageFrame* frame() const { return frame_; }
    // The hub row's routes: those whose parent is the landing route, in declaration order.
    static std::vector<AppRoute> hubRoutes();
    static QString hubLabel(AppRoute route, bool arabic);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildWideBody();
    QWidget* buildCompactBody();
    QWidget* buildModules(bool compact);
    QWidget* buildHub();
    void go(AppRoute route);
    AppSessionSnapshotPtr snapshot() const;

    LandingScreenServices services_;
    QPointer<AppSessionScope> session_;
    AppPageFrame* frame_ = nullptr;
    bool wide_ = false;
    bool built_ = false;
};
