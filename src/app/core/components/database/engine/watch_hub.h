#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <any>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace db {

class DbConnection;
class WatchHub;

// A listener's hold on a watched query; cancels when destroyed. A paused listener counts as inactive.
class WatchSubscription {
public:
    WatchSubscription() = default;
    WatchSubscription(QPointer<WatchHub> hub, QString key, quint64 id)
        : hub_(std::move(hub)), key_(std::move(key)), id_(id) {}
    WatchSubscription(WatchSubscription&& other) noexcept { *this = std::move(other); }
    WatchSubscription& operator=(WatchSubscription&& other) noexcept;
    WatchSubscription(const WatchSubscription&) = delete;
    WatchSubscription& operator=(const WatchSubscription&) = delete;
    ~WatchSubscription() { cancel(); }

    void cancel();
    void pause();
    void resume();
    bool isActive() const { return id_ != 0 && hub_; }

private:
    QPointer<WatchHub> hub_;
    QString key_;
    quint64 id_ = 0;
};

// The live watched queries. A query is known by its SQL text and bound values: its listeners share one
// run and one result. An announcement naming one of its tables drops the last result, abandons a run in
// flight (its result is never delivered) and runs it again while a listener is active.
//
// Runs are coalesced: a query has at most one run waiting for the database thread, and that run reads
// the newest announcement when it starts, so announcements that come while it waits add no run; a run
// made stale before it starts is never executed.
class WatchHub : public QObject {
    Q_OBJECT
public:
    using Runner = std::function<std::any(DbConnection&)>;
    // A job for the database thread: it gets the open connection, or the opening's error.
    using Job = std::function<void(DbConnection* connection, std::exception_ptr openError)>;
    // Sends a job to the database thread.
    using Dispatch = std::function<void(Job job)>;

    explicit WatchHub(Dispatch dispatch, QObject* parent = nullptr);

    struct Listener {
        QPointer<QObject> context;
        bool hasContext = false;
        bool paused = false;
        std::function<void(const std::any&)> onValue;
        std::function<void(std::exception_ptr)> onError;
    };

    WatchSubscription listen(const QString& key, QSet<QString> tables, Runner run, Listener listener);
    // The tables a committed write changed; every query reading one of them runs again once.
    void announce(const QSet<QString>& tables);

    // How many queries are live, and how many runs the database thread has executed (for tests and
    // diagnostics).
    int liveQueries() const { return static_cast<int>(entries_.size()); }
    quint64 executedRuns() const { return executedRuns_->load(); }

private:
    friend class WatchSubscription;
    // What a query's run on the database thread reads and writes: the newest announcement's number
    // (written here, read there), whether a run waits to start, and whether the query is gone.
    struct RunGate {
        std::atomic<quint64> generation{0};
        std::atomic<bool> queued{false};
        std::atomic<bool> retired{false};
    };
    struct Entry {
        QString key;
        QSet<QString> tables;
        Runner run;
        std::any last;
        std::exception_ptr lastError;
        bool hasLast = false;
        int inFlight = 0;  // runs sent and not yet back
        std::shared_ptr<RunGate> gate = std::make_shared<RunGate>();
        std::map<quint64, Listener> listeners;
    };

    void remove(const QString& key, quint64 id);
    void setPaused(const QString& key, quint64 id, bool paused);
    void schedule(const std::shared_ptr<Entry>& entry);
    void finished(const QString& key, const RunGate* gate, quint64 generation, std::any value, std::exception_ptr error);
    void deliverLast(const QString& key, quint64 id);
    static bool isActive(const Listener& listener);
    static void deliver(const Listener& listener, const Entry& entry);

    Dispatch dispatch_;
    std::shared_ptr<std::atomic<quint64>> executedRuns_ = std::make_shared<std::atomic<quint64>>(0);
    std::map<QString, std::shared_ptr<Entry>> entries_;
    quint64 nextId_ = 1;
};

}  // namespace db
