/*
 * Finds the clock that serves a widget, from the nearest provider up to the application's, and
 * builds delays and animation phases on it. provideApplicationClock sets the last provider in that
 * search. Without any, widgetClock throws while animationTime falls back to the steady clock.
 */
#include "ui_kit/widgets/scopes/widget_clock.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/helpers/clock.h"
#include "core/state/scope.h"

namespace {

// Keeps the application's clock alive as a child of the application object.
class ApplicationClock final : public QObject {
public:
    ApplicationClock(std::shared_ptr<Clock> clock, QObject* app) : QObject(app), clock_(std::move(clock)) {
        setObjectName(QStringLiteral("applicationClock"));
    }
    Clock* clock() const { return clock_.get(); }

private:
    std::shared_ptr<Clock> clock_;
};

// A pending delay, stopped with its owner.
class DelayTimer final : public QObject {
public:
    explicit DelayTimer(QObject* owner) : QObject(owner) {}
    std::unique_ptr<ClockTimer> timer;
};

}  // namespace

Clock& widgetClock(const QObject* widget, Clock* given) {
    if (given) return *given;
    if (Clock* scoped = Scope::maybeOf<Clock>(widget)) return *scoped;
    if (Clock* app = Scope::maybeOf<Clock>(QCoreApplication::instance())) return *app;
    throw ScopeError(typeNameOf<Clock>());
}

std::chrono::milliseconds animationTime(const QObject* widget) {
    if (Clock* scoped = Scope::maybeOf<Clock>(widget)) return scoped->elapsed();
    if (Clock* app = Scope::maybeOf<Clock>(QCoreApplication::instance())) return app->elapsed();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

double AnimationPhase::at(const QObject* widget, std::chrono::milliseconds period) const {
    const qint64 length = period.count();
    // Also keeps the remainder below from dividing by zero.
    if (length <= 0) return 0;
    // With a period of 1000 ms, 2300 ms since the start leave 300 and give 0.3. A negative time
    // keeps its sign: -300 becomes 700 below and gives 0.7. The result stays under 1.
    qint64 into = (animationTime(widget) - start_).count() % length;
    if (into < 0) into += length;  // another clock than the one it started on
    return double(into) / double(length);
}

void provideApplicationClock(std::shared_ptr<Clock> clock) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Releases the earlier holder's share, so a Clock reference obtained before lasts only if
    // something else shares that clock.
    delete app->findChild<ApplicationClock*>(QStringLiteral("applicationClock"), Qt::FindDirectChildrenOnly);
    auto* holder = new ApplicationClock(std::move(clock), app);
    Scope::provide<Clock>(app, holder->clock());
}

void afterDelay(QObject* owner, std::chrono::milliseconds delay, std::function<void()> fire, Clock* given) {
    auto* pending = new DelayTimer(owner);
    QPointer<DelayTimer> alive(pending);
    pending->timer = widgetClock(owner, given).singleShot(delay, [alive, fire = std::move(fire)] {
        if (!alive) return;
        // Deferred because the holder owns the timer whose callback is running. It is scheduled
        // before `fire`, which may destroy the owner, and nothing here is touched afterwards.
        alive->deleteLater();
        fire();
    });
}
