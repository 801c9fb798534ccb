#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/app_session/domain/app_session_snapshot.h"

class AppPageFrame;
class AttendanceBloc;
class AttendanceQrTokenService;
class Clock;
class EmployeeAttendanceView;
class FloatingActionButtons;
class AppPageHeader;
class LocationAttendanceView;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class WideAppBar;

// The attendance page: the location view (the history and today's active attendees) on a store
// or unclaimed device, the employee view (sidebar, month, day detail) on a personal one. The
// view is chosen again at every snapshot; a view that appears loads its first data. The frame:
// the search-layout bar without the bell, the end drawer below 640 wide, the header and the
// floating chat and refresh buttons.
class AttendanceScreen : public QWidget {
public:
    struct Services {
        std::shared_ptr<AttendanceBloc> bloc;
        std::shared_ptr<AttendanceQrTokenService> tokens;
        Clock* clock = nullptr;
        std::function<void()> back;  // to the landing page
    };
    enum class View { none, location, employee };
    static constexpr int kCompactWidth = 640;

    explicit AttendanceScreen(Services services, QWidget* parent = nullptr);
    ~AttendanceScreen() override;

    // The view a device mode asks for: the employee's on a personal device.
    static View viewFor(const AppSessionSnapshotPtr& snapshot);
    View view() const { return view_; }
    // Shows the view of the snapshot; a change of view loads its first data.
    void applySnapshot(const AppSessionSnapshotPtr& snapshot);
    // The refresh button's action: the shown view's data again from the first page.
    QCoro::Task<> refresh();

    AppPageFrame* frame() const { return frame_; }
    WideAppBar* appBar() const { return bar_; }
    FloatingActionButtons* floatingButtons() const { return fab_; }
    EmployeeAttendanceView* employeeView() const { return employee_; }
    LocationAttendanceView* locationView() const { return location_; }
    QAbstractButton* startAttendanceButton() const { return start_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void placeFloatingButtons();
    void sizeBody();
    void updateDrawer();

    Services services_;
    View view_ = View::none;
    bool followed_ = false;
    std::optional<bool> compact_;
    AppPageFrame* frame_ = nullptr;
    WideAppBar* bar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    AppPageHeader* header_ = nullptr;
    QAbstractButton* start_ = nullptr;
    QWidget* current_ = nullptr;
    EmployeeAttendanceView* employee_ = nullptr;
    LocationAttendanceView* location_ = nullptr;
    FloatingActionButtons* fab_ = nullptr;
};
