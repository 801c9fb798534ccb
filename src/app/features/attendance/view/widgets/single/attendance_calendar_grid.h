#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

class Clock;
class KitText;
class AppDot;
class QVariantAnimation;

namespace calendar {
class DaysView;
}

// A month button of the calendar: a 32 by 32 box with a chevron, dimmed while disabled.
class NavBtn final : public QAbstractButton {
public:
    NavBtn(bool pointsRight, QWidget* parent);
    void setPointsRight(bool right);
    bool pointsRight() const { return right_; }
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool right_;
};

// One month of the employee's days as a calendar. It opens on the month of the history's last
// day key (the current month without days) and follows new histories until the user first
// moves; the next button stops at the current month. Days with a record can be chosen.
class AttendanceCalendarGrid : public QWidget {
public:
    using DaySelected = std::function<void(const QString& key, const DayRecord& record)>;
    using MonthChanged = std::function<void(int month, int year)>;
    static constexpr int kRowHeight = 80;

    AttendanceCalendarGrid(Clock& clock, DaySelected onDay, MonthChanged onMonth, QWidget* parent = nullptr);
    ~AttendanceCalendarGrid() override;

    void setHistory(const EmpAttendanceHist& history);
    void setSelectedKey(std::optional<QString> key);

    int month() const { return month_; }
    int year() const { return year_; }
    bool movedByUser() const { return moved_; }
    bool canGoNext() const;
    void prev();
    void next();

    // The grid of the month on screen.
    static int daysIn(int month, int year);
    static int leadingBlanks(int month, int year);
    static int trailingBlanks(int month, int year);
    int cellCount() const;
    static QString keyOf(int year, int month, int day);
    QString todayKey() const;
    const EmpAttendanceHist& history() const { return history_; }
    const std::optional<QString>& selectedKey() const { return selected_; }
    // How far a change of the selected day is shown, 0 to 1 (130 ms): the new day's cell takes
    // the selected look as the one selected before gives it up.
    double selectionShown() const { return selectionShown_; }
    const std::optional<QString>& previousKey() const { return previous_; }
    // The number of the month on screen's days that have a status.
    int recordedDays() const;
    QString titleText() const;
    QString subtitleText() const;
    NavBtn* prevButton() const { return prev_; }
    NavBtn* nextButton() const { return next_; }
    // Chooses the day of the month on screen (as a tap on its cell does).
    bool choose(int day);

private:
    void retranslate();
    void moved();
    void updateNav();

    Clock& clock_;
    DaySelected onDay_;
    MonthChanged onMonth_;
    EmpAttendanceHist history_;
    std::optional<QString> selected_;
    std::optional<QString> previous_;
    double selectionShown_ = 1;
    QVariantAnimation* selectionFade_ = nullptr;
    int month_ = 1;
    int year_ = 2000;
    bool moved_ = false;
    bool placed_ = false;

    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
    NavBtn* prev_ = nullptr;
    NavBtn* next_ = nullptr;
    std::vector<KitText*> weekdays_;
    calendar::DaysView* days_ = nullptr;
    std::vector<KitText*> legend_;
};
