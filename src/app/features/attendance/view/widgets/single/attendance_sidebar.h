#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "features/attendance/domain/entities/emp_attendance_hist.h"
#include "features/attendance/view/widgets/attendance_error_toast.h"

class AppPaginationScrollController;
class AttendanceBloc;
class AttendanceQrCard;
class AttendanceQrTokenService;
class AttendanceRecordsModel;
class Clock;
class KitText;
class LiveShiftBlock;
class MonthlySummaryBlock;
class QListView;
class QScrollArea;
class QStackedLayout;

// The employee view's left column, scrolling as one: the QR card, the live shift (while one is
// open), the month's summary and today's colleagues at the location. It asks for the first
// page of colleagues when made and for the next at 80 % of its scroll (and once while a page
// fits without scrolling); each new error of the list shows once as a toast.
class AttendanceSidebar : public QWidget {
public:
    AttendanceSidebar(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens, Clock& clock,
                      QWidget* parent = nullptr);
    ~AttendanceSidebar() override;

    // The current month's history (or none) and the month on screen with its month number.
    void setHistories(std::optional<EmpAttendanceHist> currentMonth, const EmpAttendanceHist& shown, int shownMonth);

    AttendanceQrCard* qrCard() const { return qr_; }
    LiveShiftBlock* liveShift() const { return live_; }
    MonthlySummaryBlock* summary() const { return summary_; }
    QListView* colleagues() const { return list_; }
    QScrollArea* scrollArea() const { return scroll_; }
    AppPaginationScrollController* paging() const { return paging_; }
    bool showsColleaguesPlaceholder() const;
    QString activeCountText() const;
    // Whether today's colleagues are asked for from here: not on a device whose session is bound
    // to no location, which holds no token for the location's list (the request would be refused
    // and end the session).
    static bool asksColleagues(const QWidget* context);

private:
    void retranslate();
    void renderColleagues();
    // Once the new rows are laid out: a column that cannot scroll asks for the next page.
    void checkFits();

    AttendanceBloc& bloc_;
    AttendanceErrorToast toast_;
    bool asksColleagues_ = true;
    QScrollArea* scroll_ = nullptr;
    AttendanceQrCard* qr_ = nullptr;
    LiveShiftBlock* live_ = nullptr;
    MonthlySummaryBlock* summary_ = nullptr;
    QStackedLayout* colleaguesStack_ = nullptr;
    QWidget* section_ = nullptr;
    QWidget* placeholder_ = nullptr;
    KitText* heading_ = nullptr;
    KitText* activeCount_ = nullptr;
    KitText* empty_ = nullptr;
    QListView* list_ = nullptr;
    AttendanceRecordsModel* model_ = nullptr;
    AppPaginationScrollController* paging_ = nullptr;
};
