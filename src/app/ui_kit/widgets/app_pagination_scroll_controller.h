#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>


class QAbstractScrollArea;
class QScrollBar;

// Asks its owner for the next page when a list is scrolled past kTriggerFraction of its extent:
// at most one request per kDelayMs, and only after the offset moved more than kMinMovement
// pixels since the last one.
class AppPaginationScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double kTriggerFraction = 0.95;
    static constexpr double kMinMovement = 95;
    static constexpr int kDelayMs = 500;

    explicit AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent = nullptr);
    ~AppPaginationScrollController() override;

    // Follows the vertical scroll bar of a list.
    void attach(QAbstractScrollArea* area);
    void attach(QScrollBar* bar);

    // One scroll notification at an offset of a maximum extent.
    void onScroll(double offset, double maxExtent);
    bool isPending() const { return pending_; }
    // Fires a pending request now (the timer's end).
    void firePending();
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    std::function<void()> onLoadMore_;
    QPointer<QScrollBar> bar_;
    QMetaObject::Connection connection_;
    class QTimer* timer_;
    double lastTriggerOffset_ = 0;
    bool pending_ = false;
    bool disposed_ = false;
};
