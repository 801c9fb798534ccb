/*
 * Keeps the closed flag, which is never cleared, and passes errors to the global observer,
 * dropping them without one.
 */
#include "core/state/bloc_base.h"

#include "core/helpers/type_name.h"

BlocBase::BlocBase(QObject* parent) : QObject(parent) {}

BlocBase::~BlocBase() = default;

// typeid sees the object's dynamic type, so a subclass gets its own name.
QString BlocBase::blocName() const { return typeNameOf(typeid(*this)); }

void BlocBase::close() { closed_ = true; }

void BlocBase::reportError(const QString& error) const {
    if (auto* observer = BlocObserver::global()) observer->onError(*this, error);
}
