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

// Asks its owner for the next page when a list is scrolled past a share of its extent: at most
// one request per delay, and only after the offset moved more than the minimum movement since
// the last one (no movement rule when it has none).
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinMovement = 95;
    static constexpr int kDelayMs = 500;

    struct Options {
        double triggerFraction = kTriggerFraction;
        std::optional<double> minMovement = kMinMovement;
        std::chrono::milliseconds delay{kDelayMs};
        // The delay runs on this clock when given (else a Qt timer).
        Clock* clock = nullptr;
    };

    explicit AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent = nullptr);
    AppPaginationScrollController(std::function<void()> onLoadMore, Options options, QObject* parent = nullptr);
    ~AppPaginationScrollController() override;

    // Follows the vertical scroll bar of a list.
    void attach(QAbstractScrollArea* area);
    void attach(QScrollBar* bar);

    // One scroll notification at an offset of a maximum extent.
    void onScroll(double offset, double maxExtent);
    // A list that cannot scroll never reports a scroll: with pages remaining it asks once now
    // (the owner calls this after each page it shows). False when it did not ask.
    bool askIfUnscrollable(bool pagesRemain);
    bool isPending() const { return pending_; }
    // Fires a pending request now (the timer's end).
    void firePending();
    void dispose();
    bool isDisposed() const { return disposed_; }
    const Options& options() const { return options_; }

private:
    void startTimer();

    std::function<void()> onLoadMore_;
    Options options_;
    QPointer<QScrollBar> bar_;
    QMetaObject::Connection connection_;
    class QTimer* timer_;
    std::unique_ptr<ClockTimer> clockTimer_;
    double lastTriggerOffset_ = 0;
    bool pending_ = false;
    bool disposed_ = false;
};
