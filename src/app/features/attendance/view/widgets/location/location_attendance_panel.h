#pragma once

#include <QWidget>
#include <functional>

#include "features/attendance/view/state/attendance_state.h"
#include "features/attendance/view/widgets/attendance_error_toast.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"

class AppFeedbackState;
class AttendanceBloc;
class AttendanceRecordsModel;
class Clock;
class KitText;
class QListView;
class QStackedLayout;

// One panel of the location view: the title and subtitle over the list of one part of the
// attendance state, its loading placeholder or its empty text. It pages through the state
// holder when scrolled near its end (and once while a shown page cannot scroll and pages
// remain), and shows each new error of its part as a toast, or, when nothing has loaded, as the
// kit's error state with its retry.
class LocationAttendancePanel : public QWidget {
public:
    struct Texts {
        QString titleEn, titleAr, subtitleEn, subtitleAr, emptyEn, emptyAr;
    };
    enum class Shows { placeholder, list, empty, error };

    Shows shows() const;
    QListView* list() const { return list_; }
    AttendanceRecordsModel* model() const { return model_; }
    AppPaginationScrollController* paging() const { return paging_; }
    int toastsShown() const { return toast_.shown(); }
    AppFeedbackState* errorState() const { return error_; }

protected:
    LocationAttendancePanel(AttendanceBloc& bloc, Texts texts, AppPaginationScrollController::Options paging,
                            QWidget* parent);
    // Builds the list, the placeholder; called once by the subclass's constructor.
    void build(QListView* list, QWidget* placeholder);
    void render();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual const AttendanceState& part() const = 0;
    virtual const QList<AttendanceRecordEntity>& kept() const = 0;
    virtual QList<AttendanceRecordEntity> ordered(QList<AttendanceRecordEntity> records) const { return records; }
    virtual void askNextPage() = 0;
    virtual void opened(const AttendanceRecordEntity& record) = 0;
    virtual void relayout() {}

    AttendanceBloc& bloc_;

private:
    void retranslate();
    void checkFits();
    // An error with nothing loaded: the panel shows it instead of the empty text.
    bool failedBare() const;

    Texts texts_;
    AppPaginationScrollController::Options pagingOptions_;
    AppPaginationScrollController* paging_ = nullptr;
    AttendanceErrorToast toast_;
    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
    AppFeedbackState* emptyState_ = nullptr;
    KitText* empty_ = nullptr;  // its message
    AppFeedbackState* error_ = nullptr;
    QListView* list_ = nullptr;
    AttendanceRecordsModel* model_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* placeholder_ = nullptr;
};

// Today's attendees (10 a page), those still present first. A tap opens the record's details,
// except on a personal device.
class ActiveAttendanceWidget final : public LocationAttendancePanel {
public:
    ActiveAttendanceWidget(AttendanceBloc& bloc, Clock& clock, QWidget* parent = nullptr);

protected:
    const AttendanceState& part() const override;
    const QList<AttendanceRecordEntity>& kept() const override;
    QList<AttendanceRecordEntity> ordered(QList<AttendanceRecordEntity> records) const override;
    void askNextPage() override;
    void opened(const AttendanceRecordEntity& record) override;
};

// The location's history (12 a page) as a grid of cards 1.6 times as wide as high, 3 columns on
// a large or extra-large window and 2 below. A tap opens the record's details.
class AttendanceHistoryWidget final : public LocationAttendancePanel {
public:
    AttendanceHistoryWidget(AttendanceBloc& bloc, Clock& clock, QWidget* parent = nullptr);
    static int getCrossAxisCount(double windowWidth);
    int columns() const { return columns_; }

protected:
    const AttendanceState& part() const override;
    const QList<AttendanceRecordEntity>& kept() const override;
    void askNextPage() override;
    void opened(const AttendanceRecordEntity& record) override;
    void relayout() override;

private:
    int columns_ = 2;
};
