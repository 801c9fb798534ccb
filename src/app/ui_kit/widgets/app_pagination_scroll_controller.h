#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class Clock;
class ClockTimer;
class QAbstractScrollArea;
class QScrollBar;

// Asks its owner for the next page when a list is scrolled past `triggerFraction` of its
// extent: one request at a time, `delay` later (on the clock), and only after the offset moved
// more than `minMovement` pixels since the last one. The owner's reset() (a new first page)
// and a shrinking range forget the last offset and drop a pending request. After each change
// of the range, a list that cannot scroll or already shows its end asks once while the owner
// has more; an unchanged range asks nothing more.
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinMovement = 95;
    static constexpr int kDelayMs = 500;

    struct Options {
        double triggerFraction = kTriggerFraction;
        double minMovement = kMinMovement;
        std::chrono::milliseconds delay{kDelayMs};
        // Whether the owner has a further page; a range change asks only while it holds.
        std::function<bool()> hasMore{};
    };

    AppPaginationScrollController(std::function<void()> onLoadMore, Clock& clock, Options options, QObject* parent = nullptr);
    AppPaginationScrollController(std::function<void()> onLoadMore, Clock& clock, QObject* parent = nullptr)
        : AppPaginationScrollController(std::move(onLoadMore), clock, Options{}, parent) {}
    ~AppPaginationScrollController() override;

    // Follows the vertical scroll bar of a list.
    void attach(QAbstractScrollArea* area);
    void attach(QScrollBar* bar);

    // One scroll notification at an offset of a maximum extent.
    void onScroll(double offset, double maxExtent);
    // The list's scroll range changed (rows came or went, the view was resized).
    void onRangeChanged(double offset, double maxExtent);
    // A new first page: the last offset is forgotten and a pending request dropped.
    void reset();
    bool isPending() const { return bool(timer_); }
    // Fires a pending request now (the timer's end).
    void firePending();
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    void schedule();

    std::function<void()> onLoadMore_;
    Clock& clock_;
    Options options_;
    QPointer<QScrollBar> bar_;
    QMetaObject::Connection valueConnection_;
    QMetaObject::Connection rangeConnection_;
    std::unique_ptr<ClockTimer> timer_;
    double lastTriggerOffset_ = 0;
    double lastMaxExtent_ = -1;
    bool disposed_ = false;
};
