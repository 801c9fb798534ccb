#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

class Clock;
class ClockTimer;
class KitText;
class QVBoxLayout;

namespace live_shift {
class ProgressBar;
}

// The running shift of the current month's history: a live elapsed counter, the check-in and,
// for a flexible schedule, the break, the required and attended hours and a progress bar.
// Nothing (and no space) without an open shift. The counter, the open break and the attended
// time redraw each second, the bar every 30 seconds, each repainting its own text or bar.
class LiveShiftBlock : public QWidget {
public:
    static constexpr QRgb kAmber = 0xFFF0A500;

    LiveShiftBlock(Clock& clock, QWidget* parent = nullptr);
    ~LiveShiftBlock() override;

    void setHistory(std::optional<EmpAttendanceHist> history);
    bool hasShift() const { return open_.has_value(); }
    bool isFlexible() const { return flexible_; }

    QString elapsedText() const;
    QString checkInText() const;
    QString breakText() const;
    QString requiredText() const;
    QString attendedText() const;
    QString progressText() const;
    double progressFraction() const;

    // The one-second and thirty-second redraws (the timers call them).
    void tick();
    void tickProgress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void retranslate();
    void startTimers();
    qint64 progressAttended() const;

    Clock& clock_;
    std::optional<EmpAttendanceHist> history_;
    std::optional<BaseAttendanceRecord> open_;
    std::optional<FlexibleSchedule> schedule_;
    bool flexible_ = false;
    qint64 dayBreakSec_ = 0;
    QDateTime checkIn_;
    std::unique_ptr<ClockTimer> second_;
    std::unique_ptr<ClockTimer> halfMinute_;

    QWidget* content_ = nullptr;
    KitText* title_ = nullptr;
    KitText* elapsed_ = nullptr;
    KitText* clockedInLabel_ = nullptr;
    KitText* clockedIn_ = nullptr;
    QWidget* flexRows_ = nullptr;
    KitText* breakLabel_ = nullptr;
    KitText* break_ = nullptr;
    KitText* required_ = nullptr;
    KitText* attendedLabel_ = nullptr;
    KitText* attended_ = nullptr;
    live_shift::ProgressBar* bar_ = nullptr;
    KitText* progress_ = nullptr;
};
