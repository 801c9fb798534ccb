#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "features/attendance/domain/entities/emp_attendance_hist.h"
#include "features/attendance/view/widgets/attendance_error_toast.h"

class AppFeedbackState;
class AttendanceBloc;
class AttendanceCalendarGrid;
class AttendanceQrCard;
class AttendanceQrTokenService;
class AttendanceSidebar;
class Clock;
class DayDetailPanel;
class QStackedLayout;
class QVariantAnimation;

// The employee's view: the placeholder until a month exists, then, always left to right, the
// sidebar, the month's calendar and the chosen day's detail, which opens 0 to 332 wide. While
// another month loads or after a failure, the last loaded month stays on screen. A month
// without days leaves the area blank.
class EmployeeAttendanceView : public QWidget {
public:
    static constexpr int kDetailWidth = 332;
    static constexpr int kDetailMs = 260;
    using DayEntry = std::pair<QString, DayRecord>;

    EmployeeAttendanceView(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens, Clock& clock,
                           QWidget* parent = nullptr);
    ~EmployeeAttendanceView() override;

    enum class Shows { placeholder, panels, blank, error };
    Shows shows() const;
    bool showsPlaceholder() const { return shows() == Shows::placeholder; }
    AttendanceQrCard* qrCard() const;
    AttendanceSidebar* sidebar() const { return sidebar_; }
    AttendanceCalendarGrid* calendar() const { return calendar_; }
    DayDetailPanel* detail() const { return detail_; }
    int detailWidth() const;
    const std::optional<DayEntry>& selected() const { return selected_; }
    int toastsShown() const { return toast_.shown(); }

    // As a tap on a day cell and on the detail's close.
    void daySelected(const QString& key, const DayRecord& record);
    void closeDetail();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void build();
    void showPanels(const std::optional<EmpAttendanceHist>& currentMonth, const EmpAttendanceHist& shown);
    void openDetail();
    void animateDetail(int to);
    void placeDetail();
    void sizeSidebar();

    AttendanceBloc& bloc_;
    std::shared_ptr<AttendanceQrTokenService> tokens_;
    Clock& clock_;
    AttendanceErrorToast toast_;
    std::optional<DayEntry> selected_;
    QStackedLayout* stack_ = nullptr;
    QWidget* shimmer_ = nullptr;
    QWidget* blank_ = nullptr;
    AppFeedbackState* error_ = nullptr;  // a failed first month
    QWidget* content_ = nullptr;
    AttendanceSidebar* sidebar_ = nullptr;
    AttendanceCalendarGrid* calendar_ = nullptr;
    QWidget* detailColumn_ = nullptr;
    DayDetailPanel* detail_ = nullptr;
    QVariantAnimation* detailAnimation_ = nullptr;
};
