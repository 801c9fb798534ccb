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
// its extent, or a distance from the end) and moved more than minMovement pixels since the last
// request, it asks `delay` later; at most one request is pending. After each change of the
// scroll range, a list that cannot scroll or already shows its end asks once while the owner
// has more (an unchanged range asks nothing more). The owner's reset() (a new first page) and a
// shrinking range put the last request's offset back to 0 and drop a pending request.
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinMovement = 95;
    static constexpr std::chrono::milliseconds kDelay{500};

    struct Options {
        double triggerFraction = kTriggerFraction;
        // When given, the end is this many pixels from the maximum instead of the share.
        std::optional<double> triggerDistance{};
        double minMovement = kMinMovement;
        std::chrono::milliseconds delay = kDelay;
        // Whether the owner has a further page; without it a short list never asks by itself.
        std::function<bool()> hasMore{};
    };

    AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore, Options options,
                                  QObject* parent = nullptr);
    AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore, QObject* parent = nullptr)
        : AppPaginationScrollController(clock, std::move(onLoadMore), Options{}, parent) {}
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

    bool isPending() const { return pending_ != nullptr; }
    double lastTriggerOffset() const { return lastTriggerOffset_; }
    // Fires a pending request now (the delay's end).
    void firePending();
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    bool atEnd(double offset, double maxExtent) const;
    void schedule(double offset);

    Clock& clock_;
    std::function<void()> onLoadMore_;
    Options options_;
    QPointer<QScrollBar> bar_;
    QMetaObject::Connection valueConnection_;
    QMetaObject::Connection rangeConnection_;
    std::unique_ptr<ClockTimer> pending_;
    double lastTriggerOffset_ = 0;
    std::optional<double> lastMaxExtent_;
    bool disposed_ = false;
};
