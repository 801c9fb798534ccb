#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>


class Clock;
class ClockTimer;
class QAbstractScrollArea;
class QScrollBar;

// Asks its owner for the next page of a list: when the list is scrolled to its end (a share of
// its extent, or a distance from the end) and moved more than the minimum movement since the
// last request (no movement rule when it has none), it asks `delay` later; at most one request
// is pending. After each change of the scroll range, a list that cannot scroll or already shows
// its end asks once while the owner has more (an unchanged range asks nothing more). The
// owner's reset() (a new first page) and a shrinking range put the last request's offset back
// to 0 and drop a pending request.
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinMovement = 95;
    static constexpr int kDelayMs = 500;

    struct Options {
        double triggerFraction = kTriggerFraction;
        // When given, the end is this many pixels from the maximum instead of the share.
        std::optional<double> triggerDistance{};
        std::optional<double> minMovement = kMinMovement;
        std::chrono::milliseconds delay{kDelayMs};
        // The delay runs on this clock when given (else a Qt timer).
        Clock* clock = nullptr;
        // Whether the owner has a further page; without it a short list never asks by itself.
        std::function<bool()> hasMore{};
    };

    explicit AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent = nullptr);
    AppPaginationScrollController(std::function<void()> onLoadMore, Options options, QObject* parent = nullptr);
    // The delay on the clock.
    AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore, Options options,
                                  QObject* parent = nullptr);
    AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore, QObject* parent = nullptr);
    ~AppPaginationScrollController() override;

    // Follows the vertical scroll bar of a list.
    void attach(QAbstractScrollArea* area);
    void attach(QScrollBar* bar);

    // One scroll notification at an offset of a maximum extent.
    void onScroll(double offset, double maxExtent);
    // The list's scroll range became 0..maxExtent with the view at offset.
    void onRangeChanged(double offset, double maxExtent);
    // A new first page: the last request's offset returns to 0 and a pending request drops.
    void reset();
    // A list that cannot scroll never reports a scroll: with pages remaining it asks once now
    // (the owner calls this after each page it shows). False when it did not ask.
    bool askIfUnscrollable(bool pagesRemain);
    bool isPending() const { return pending_; }
    double lastTriggerOffset() const { return lastTriggerOffset_; }
    // Fires a pending request now (the timer's end).
    void firePending();
    void dispose();
    bool isDisposed() const { return disposed_; }
    const Options& options() const { return options_; }

private:
    bool atEnd(double offset, double maxExtent) const;
    void schedule(double offset);
    void dropPending();

    std::function<void()> onLoadMore_;
    Options options_;
    QPointer<QScrollBar> bar_;
    QMetaObject::Connection connection_;
    QMetaObject::Connection rangeConnection_;
    class QTimer* timer_;
    std::unique_ptr<ClockTimer> clockTimer_;
    double lastTriggerOffset_ = 0;
    std::optional<double> lastMaxExtent_;
    bool pending_ = false;
    bool disposed_ = false;
};
