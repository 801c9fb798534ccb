#pragma once

#include <QObject>
#include <QString>

#include "core/state/bloc_observer.h"

// How a state holder runs the events of one type.
enum class EventMode {
    sequential,   // one at a time, in arrival order (the default)
    concurrent,   // each at once, side by side
    restartable,  // each at once; a newer one voids the running one's later emissions
    droppable,    // ignored while one of the same type runs
};

// How a state holder's event types share the runtime's queues: a queue per type (the default,
// each type then has its EventMode), or one queue for all, in which every event is handled to its
// end, in arrival order, before the next of any type starts.
enum class EventQueues { perType, single };

// The non-template half of every state holder: its signal, its name and its closing.
class BlocBase : public QObject {
    Q_OBJECT
public:
    ~BlocBase() override;

    // The state holder's type name, as the observer logs it.
    QString blocName() const;

    // Stops taking events and emitting states; subclasses cancel their subscriptions here.
    virtual void close();
    bool isClosed() const { return closed_; }

Q_SIGNALS:
    void stateChanged();

protected:
    explicit BlocBase(QObject* parent = nullptr);
    void reportError(const QString& error) const;

private:
    bool closed_ = false;
};
