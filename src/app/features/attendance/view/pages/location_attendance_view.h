#pragma once

#include <QWidget>

class ActiveAttendanceWidget;
class AttendanceBloc;
class AttendanceHistoryWidget;
class Clock;

// The store's view: the location's history and today's active attendees side by side (7 : 3).
// Each panel loads itself when made: the history first (with the reset), then the active list.
class LocationAttendanceView : public QWidget {
public:
    LocationAttendanceView(AttendanceBloc& bloc, Clock& clock, QWidget* parent = nullptr);

    AttendanceHistoryWidget* history() const { return history_; }
    ActiveAttendanceWidget* active() const { return active_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AttendanceHistoryWidget* history_;
    ActiveAttendanceWidget* active_;
};
