#pragma once

#include <QWidget>
#include <array>
#include <memory>

class AttendanceBloc;
class AttendanceQrCard;
class AttendanceQrTokenService;
class Clock;
class KitText;
class QStackedLayout;

// The employee's view: the placeholder until a month exists, then the sidebar with the QR card
// and the month's summary beside the month.
class EmployeeAttendanceView : public QWidget {
public:
    EmployeeAttendanceView(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens, Clock& clock,
                           QWidget* parent = nullptr);

    bool showsPlaceholder() const;
    AttendanceQrCard* qrCard() const { return card_; }

private:
    void retranslate();
    void render();

    AttendanceBloc& bloc_;
    Clock& clock_;
    QStackedLayout* stack_ = nullptr;
    QWidget* shimmer_ = nullptr;
    QWidget* content_ = nullptr;
    AttendanceQrCard* card_ = nullptr;
    KitText* summaryTitle_ = nullptr;
    std::array<KitText*, 6> summary_{};
    KitText* monthTitle_ = nullptr;
};
