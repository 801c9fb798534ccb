#include "core/components/database/engine/watch_hub.h"

#include <QTimer>

#include "core/components/database/engine/db_connection.h"
#include "core/helpers/work_pool.h"

namespace db {

WatchSubscription& WatchSubscription::operator=(WatchSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        hub_ = std::move(other.hub_);
        key_ = std::move(other.key_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void WatchSubscription::cancel() {
    if (id_ != 0 && hub_) hub_->remove(key_, id_);
    id_ = 0;
}

void WatchSubscription::pause() {
    if (isActive()) hub_->setPaused(key_, id_, true);
}

void WatchSubscription::resume() {
    if (isActive()) hub_->setPaused(key_, id_, false);
}

namespace {

// A result let go is freed on the work pool: the rows of a whole catalog held the UI thread for
// tens of milliseconds when freed there.
void releaseElsewhere(std::any& value) {
    if (!value.has_value()) return;
    work_pool::pool().start([held = std::make_shared<std::any>(std::move(value))] { held->reset(); });
    value.reset();
}

}  // namespace

WatchHub::WatchHub(Dispatch dispatch, QObject* parent) : QObject(parent), dispatch_(std::move(dispatch)) {}

bool WatchHub::isActive(const Listener& listener) {
    return !listener.paused && (!listener.hasContext || listener.context);
}

WatchSubscription WatchHub::listen(const QString& key, QSet<QString> tables, Runner run, Listener listener) {
    auto& entry = entries_[key];
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->key = key;
        entry->tables = std::move(tables);
        entry->run = std::move(run);
    }
    listener.hasContext = listener.context != nullptr;
    const quint64 id = nextId_++;
    entry->listeners.emplace(id, std::move(listener));
    if (entry->hasLast) {
        // A listener joining a live query gets the last result without a new run.
        QTimer::singleShot(0, this, [this, key, id] { deliverLast(key, id); });
    } else if (entry->inFlight == 0) {
        schedule(entry);
    }
    return WatchSubscription(QPointer<WatchHub>(this), key, id);
}

void WatchHub::announce(const QSet<QString>& tables) {
    std::vector<std::shared_ptr<Entry>> affected;
    for (auto& [key, entry] : entries_) {
        if (entry->tables.intersects(tables)) affected.push_back(entry);
    }
    for (auto& entry : affected) {
        ++entry->gate->generation;  // a run in flight is abandoned
        entry->hasLast = false;
        releaseElsewhere(entry->last);
        entry->lastError = nullptr;
        schedule(entry);
    }
}

void WatchHub::schedule(const std::shared_ptr<Entry>& entry) {
    bool anyActive = false;
    for (const auto& [id, listener] : entry->listeners) anyActive = anyActive || isActive(listener);
    if (!anyActive) return;
    // A run that has not started yet will read the newest announcement when it does: no second one.
    if (entry->gate->queued.exchange(true)) return;
    ++entry->inFlight;
    const QString key = entry->key;
    // The hub outlives the database thread (the executor stops first), and an event posted to it is
    // dropped if it is gone, so the raw pointer is safe here.
    WatchHub* hub = this;
    dispatch_([hub, key, gate = entry->gate, run = entry->run, executed = executedRuns_](
                  DbConnection* connection, std::exception_ptr openError) {
        gate->queued = false;  // before reading the generation: a later announcement sends a new run
        if (gate->retired) return;
        const quint64 generation = gate->generation;
        std::any value;
        std::exception_ptr error = openError;
        if (!error) {
            ++*executed;
            try {
                value = run(*connection);
            } catch (...) {
                error = std::current_exception();
            }
            connection->takeTouched();  // a watched query writes nothing worth announcing
        }
        QMetaObject::invokeMethod(
            hub,
            [hub, key, gate, generation, value = std::move(value), error]() mutable {
                hub->finished(key, gate.get(), generation, std::move(value), error);
            },
            Qt::QueuedConnection);
    });
}

void WatchHub::finished(const QString& key, const RunGate* gate, quint64 generation, std::any value,
                        std::exception_ptr error) {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second->gate.get() != gate) return;
    auto entry = it->second;
    --entry->inFlight;
    if (entry->gate->generation != generation) {
        // Computed before an announcement: never delivered. The announcement sent a newer run, unless no
        // listener was active then.
        if (entry->inFlight == 0 && !entry->hasLast) schedule(entry);
        releaseElsewhere(value);
        return;
    }
    entry->hasLast = true;
    releaseElsewhere(entry->last);
    entry->last = std::move(value);
    entry->lastError = error;
    std::vector<quint64> ids;
    for (const auto& [id, listener] : entry->listeners) ids.push_back(id);
    for (const quint64 id : ids) {
        auto found = entry->listeners.find(id);
        if (found == entry->listeners.end() || !isActive(found->second)) continue;
        const Listener listener = found->second;  // the callback may cancel itself
        deliver(listener, *entry);
        if (entry->gate->generation != generation) break;  // a listener's write announced meanwhile
    }
}

void WatchHub::deliverLast(const QString& key, quint64 id) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second->hasLast) return;
    auto entry = it->second;
    auto found = entry->listeners.find(id);
    if (found == entry->listeners.end() || !isActive(found->second)) return;
    const Listener listener = found->second;
    deliver(listener, *entry);
}

void WatchHub::deliver(const Listener& listener, const Entry& entry) {
    if (entry.lastError) {
        if (listener.onError) listener.onError(entry.lastError);
    } else if (listener.onValue) {
        listener.onValue(entry.last);
    }
}

void WatchHub::remove(const QString& key, quint64 id) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    it->second->listeners.erase(id);
    if (!it->second->listeners.empty()) return;
    // Stops at the end of this turn of the event loop, unless a listener comes back within it.
    QTimer::singleShot(0, this, [this, key] {
        auto again = entries_.find(key);
        if (again == entries_.end() || !again->second->listeners.empty()) return;
        again->second->gate->retired = true;  // a run still waiting is skipped
        releaseElsewhere(again->second->last);
        entries_.erase(again);
    });
}

void WatchHub::setPaused(const QString& key, quint64 id, bool paused) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    auto entry = it->second;
    auto found = entry->listeners.find(id);
    if (found == entry->listeners.end() || found->second.paused == paused) return;
    found->second.paused = paused;
    if (paused) return;
    if (entry->hasLast) {
        QTimer::singleShot(0, this, [this, key, id] { deliverLast(key, id); });
    } else if (entry->inFlight == 0) {
        schedule(entry);
    }
}

}  // namespace db
