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

// Runs `fire` once after `delay` on the owner's clock; nothing runs once the owner is gone.
void afterDelay(QObject* owner, std::chrono::milliseconds delay, std::function<void()> fire, Clock* given = nullptr);
