#pragma once

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class QObject;

// The clock a kit widget runs its timers on: the one it was handed, else the one provided along
// its parent chain, else the application's. Throws ScopeError when none is provided.
Clock& widgetClock(const QObject* widget, Clock* given = nullptr);

// Makes `clock` the application's, held by the application object until another replaces it.
void provideApplicationClock(std::shared_ptr<Clock> clock);

// The monotonic reading of the widget's clock (as widgetClock finds it), for paint-only
// animations; a steady reading of the machine where no clock is provided at all.
std::chrono::milliseconds animationTime(const QObject* widget);

// Where a paint-only animation stands: restart() marks its start on the widget's clock, at()
// gives the position, 0 to 1, within a period since then. A moved test clock moves it.
class AnimationPhase {
public:
    void restart(const QObject* widget) { start_ = animationTime(widget); }
    double at(const QObject* widget, std::chrono::milliseconds period) const;

private:
    std::chrono::milliseconds start_{0};
};

// Runs `fire` once after `delay` on the owner's clock; nothing runs once the owner is gone.
void afterDelay(QObject* owner, std::chrono::milliseconds delay, std::function<void()> fire, Clock* given = nullptr);
