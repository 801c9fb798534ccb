#pragma once

#include <QCoroTask>
#include <QWidget>

#include "features/attendance/domain/entities/attendance_history_entity.h"

class KitText;

// The details of one location record: who, the shift, the check-in and check-out, the status.
// A box 45 % of the window high that never scrolls (long contents are cut). Every text from the
// record is plain text; times follow the feature's time rule.
class LocAttendanceModalContent final : public QWidget {
public:
    // `context` gives the window whose size the box takes.
    LocAttendanceModalContent(AttendanceRecordEntity record, const QWidget* context, QWidget* parent = nullptr);

    const AttendanceRecordEntity& record() const { return record_; }
    // The texts shown, by the object names of their values (tests read them).
    QString valueText(const QString& objectName) const;
    // The status as it came; "Attended" when there is none.
    static QString statusText(const AttendanceRecordEntity& record, bool arabic);

private:
    void retranslate();

    AttendanceRecordEntity record_;
    struct Parts;
    std::unique_ptr<Parts> parts_;

public:
    ~LocAttendanceModalContent() override;
};

// The modal's one page around the content.
class LocAttendanceDetailsPage final : public QWidget {
public:
    LocAttendanceDetailsPage(AttendanceRecordEntity record, const QWidget* context, QWidget* parent = nullptr);
    LocAttendanceModalContent* content() const { return content_; }

private:
    LocAttendanceModalContent* content_;
};

// Opens the record's details on a floating sheet 42 % of the window wide, closed by a tap on
// the barrier; completes when it closes.
struct LocAttendanceDetailsModal {
    static QCoro::Task<> show(AttendanceRecordEntity record, QWidget* context);
    static QColor barrierColor(bool dark);
};
