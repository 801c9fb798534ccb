#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

class KitText;

// The counts of the month on screen by status: six rows of a dot, the label and the count in
// at least two digits (the outline-variant colour below 1). The title names the month the
// counts belong to.
class MonthlySummaryBlock : public QWidget {
public:
    struct Row {
        const char* status;  // the wire status whose colour the row takes
        const char* en;
        const char* ar;
        int StatusCounts::*count;
    };
    static const std::array<Row, 6>& rows();

    explicit MonthlySummaryBlock(QWidget* parent = nullptr);

    // The counts and the month they are of (1 to 12).
    void setHistory(const EmpAttendanceHist& history, int month);
    static QString countText(int count);
    QString titleText() const;
    QString countTextAt(std::size_t row) const;
    QColor countColorAt(std::size_t row) const;

private:
    void retranslate();

    std::optional<EmpAttendanceHist> history_;
    int month_ = 1;
    KitText* title_ = nullptr;
    std::array<KitText*, 6> labels_{};
    std::array<KitText*, 6> counts_{};
};
