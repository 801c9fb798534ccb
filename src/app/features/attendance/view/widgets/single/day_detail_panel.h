#pragma once

#include <QWidget>
#include <functional>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

class Clock;
class QScrollArea;

// The detail of the chosen day: the weekday and date with a close button, the status, holiday
// and schedule, a flexible schedule's progress, and a card per record with its check-in and
// check-out, where it was scanned and its breaks. Built once from the day; times follow the
// feature's time rule.
class DayDetailPanel : public QWidget {
public:
    static constexpr int kWidth = 332;

    DayDetailPanel(QString key, DayRecord day, Clock& clock, std::function<void()> onClose, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    // "Fixed", "Flexible", "Adhoc" by type (in Arabic "ثابت", "مرن", "مؤقت"); any other type
    // with its first letter upper-cased in both languages ("ad-hoc" gives "Ad-hoc").
    static QString localizedType(const QString& type, bool arabic);
    // The label of a record's status: the slot status's when it knows the text, else the
    // attendance status's with the text itself as fallback.
    static QString recordStatusLabel(const QString& status, bool arabic);
    // "45s", "1m", "-m" without a duration (in Arabic "ث" and "د").
    static QString breakDuration(const std::optional<qint64>& seconds, bool arabic = false);
    // The status text a record shows: its own, else its shift status.
    QString recordStatus(const BaseAttendanceRecord& record) const;

private:
    void retranslate();
    void build(QWidget* into);

    QString key_;
    DayRecord day_;
    Clock& clock_;
    std::function<void()> onClose_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
};
