#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <expected>
#include <chrono>
#include <memory>
#include <optional>

#include "features/attendance/domain/entities/attendance_qr_token.h"
#include "features/attendance/domain/entities/emp_attendance_hist.h"

class AttendanceQrTokenService;
class Clock;
class ClockTimer;
class KitText;
class AppDot;
class QLabel;

namespace qr_card {
class CanvasFrame;
class ExpiryBar;
class RefreshBtn;
}  // namespace qr_card

// The employee's attendance QR code: asks for a token when made, renews it at 55 s of its age
// (measured on the monotonic clock, so a device clock set back or ahead changes nothing), counts
// the seconds left with a bar, and shows an error view with a retry when no token can be made.
// An expired code is never drawn. When the session's bound location changes, the code of the
// old one is dropped and a new one asked for; an answer for a location no longer bound is
// discarded. The 1 s tick repaints the card alone.
class AttendanceQrCard : public QWidget {
public:
    static constexpr std::chrono::seconds kRenewAt{55};

    AttendanceQrCard(std::shared_ptr<AttendanceQrTokenService> service, Clock& clock, QWidget* parent = nullptr);
    ~AttendanceQrCard() override;

    // The current month's history: an open shift turns the card into its "end" form.
    void setHistory(std::optional<EmpAttendanceHist> history);
    // Reads the bound location again (the session scope calls it on every new snapshot).
    void sessionChanged();
    // Asks for a new token unless one is on its way.
    void refresh();

    bool hasToken() const { return token_.has_value(); }
    bool isRefreshing() const { return inFlight_; }
    bool hasError() const { return lastError_.has_value(); }
    bool hasOpenShift() const;
    // What the code area shows.
    enum class Area { progress, code, error };
    Area area() const;
    int footerSeconds() const;
    double barFraction() const;
    std::optional<int> tokenLocation() const;
    QString headerText() const;
    QString promptText() const;
    QColor accent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> request(QPointer<AttendanceQrCard> card, std::shared_ptr<AttendanceQrTokenService> service);
    void onAnswer(std::expected<AttendanceQrToken, AttendanceQrFailure> answer);
    void onTick();
    void retranslate();
    void refreshView();
    bool codeFresh() const;

    std::shared_ptr<AttendanceQrTokenService> service_;
    Clock& clock_;
    std::unique_ptr<ClockTimer> tick_;
    std::optional<AttendanceQrToken> token_;
    bool inFlight_ = false;
    std::optional<AttendanceQrFailure> lastError_;
    std::optional<EmpAttendanceHist> history_;
    bool sessionFollowed_ = false;

    AppDot* dot_ = nullptr;
    KitText* header_ = nullptr;
    qr_card::RefreshBtn* refreshButton_ = nullptr;
    KitText* prompt_ = nullptr;
    qr_card::CanvasFrame* frame_ = nullptr;
    qr_card::ExpiryBar* bar_ = nullptr;
    QLabel* footer_ = nullptr;
};
