#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <functional>

#include "support/await.h"

namespace test_support {

// Runs the event loop until a pass handles no posted call (a queued invocation or signal), no
// future's report (a QFuture awaited) and no deferred deletion. Work that moves only by such
// posts and the manual clock (a state holder's events, its handlers between the clock's waits,
// a fake's answer) has then all run, so a check that nothing more happens can follow. Not for
// work on another thread or across a socket. False when posting never stops.
inline bool drainPostedEvents() {
    struct PostCounter : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            const QEvent::Type type = event->type();
            if (type == QEvent::MetaCall || type == QEvent::FutureCallOut || type == QEvent::DeferredDelete) ++seen;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    int before = -1;
    for (int pass = 0; pass < 1000 && before != counter.seen; ++pass) {
        before = counter.seen;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return before == counter.seen;
}

}  // namespace test_support
