#pragma once

#include <QObject>
#include <initializer_list>

#include "core/state/bloc_base.h"

// Notifies on every state any of its state holders emits, so that the router runs its
// redirect again. It subscribes to each once, for its whole life.
class StreamRefreshNotifier final : public QObject {
    Q_OBJECT
public:
    StreamRefreshNotifier(std::initializer_list<BlocBase*> blocs, QObject* parent = nullptr) : QObject(parent) {
        for (BlocBase* bloc : blocs)
            if (bloc) connect(bloc, &BlocBase::stateChanged, this, &StreamRefreshNotifier::notify);
    }

Q_SIGNALS:
    void notify();
};
