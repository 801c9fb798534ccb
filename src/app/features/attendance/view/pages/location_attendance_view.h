#pragma once

#include <QWidget>

class AttendanceBloc;
class AttendanceRecordsModel;
class KitText;
class QListView;

// The store's view: today's active attendees and the location's history, side by side (3 : 7).
// Each list asks for its next page near its end, and once more while it cannot scroll and pages
// remain (a first page that fits its panel).
class LocationAttendanceView : public QWidget {
public:
    explicit LocationAttendanceView(AttendanceBloc& bloc, QWidget* parent = nullptr);

    QListView* activeList() const { return activeList_; }
    QListView* historyList() const { return historyList_; }

private:
    void retranslate();
    void render();
    void askMoreIfNeeded(QListView* list, bool reachedMax, bool active);

    AttendanceBloc& bloc_;
    KitText* activeTitle_ = nullptr;
    KitText* historyTitle_ = nullptr;
    KitText* activeEmpty_ = nullptr;
    KitText* historyEmpty_ = nullptr;
    QListView* activeList_ = nullptr;
    QListView* historyList_ = nullptr;
    AttendanceRecordsModel* activeModel_ = nullptr;
    AttendanceRecordsModel* historyModel_ = nullptr;
};
