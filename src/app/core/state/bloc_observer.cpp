/*
 * Owns the one process-wide observer and gives its hooks empty bodies, so a subclass overrides
 * only those it needs.
 */
#include "core/state/bloc_observer.h"

namespace {
std::shared_ptr<BlocObserver>& globalObserver() {
    static std::shared_ptr<BlocObserver> observer;
    return observer;
}
}  // namespace

void BlocObserver::onEvent(const BlocBase&, const QString&, const QString&) {}
void BlocObserver::onTransition(const BlocBase&, const BlocTransition&) {}
void BlocObserver::onError(const BlocBase&, const QString&) {}

// The pointer is borrowed: a later setGlobal() can destroy the observer behind it.
BlocObserver* BlocObserver::global() { return globalObserver().get(); }

void BlocObserver::setGlobal(std::shared_ptr<BlocObserver> observer) {
    globalObserver() = std::move(observer);
}
