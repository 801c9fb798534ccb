#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "features/point_of_sale/domain/entities/close_session_data.h"

class Clock;
class CloseSessionPinPage;
class CloseSessionSummaryPage;
class CloseSessionUseCase;
class CloseSessionValues;
class DailySalesReport;
class NearPayBloc;
class PosSessionGateBloc;
class QStackedWidget;

// What the close-session sheet reads and calls, made by the feature's registration; tests build
// their own. The report and the terminal may be absent.
struct CloseSessionServices {
    std::shared_ptr<CloseSessionUseCase> session;
    std::shared_ptr<DailySalesReport> report;
    std::function<std::shared_ptr<NearPayBloc>(QWidget* context)> nearPay;
    // Runs after a successful close, once the sheet is gone: the landing screen by default.
    std::function<void()> goLanding;
    Clock* clock = nullptr;  // the run's; required
};

// The sheet in which a cashier ends the shift: the summary page, then the PIN page that closes
// the session through the gate.
class CloseSessionModal {
public:
    static constexpr std::chrono::milliseconds kLandingDelay{250};

    // Opens the sheet over the window of `context` for the gate's open session; completes once
    // the sheet is on screen (not when it closes). Nothing opens without an open session; a
    // failure to read its figures is shown instead.
    static QCoro::Task<> show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context,
                              CloseSessionServices services);
};

// The sheet's content: its two pages over the values it owns.
class CloseSessionSheet : public QWidget {
    Q_OBJECT
public:
    CloseSessionSheet(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionData data, CloseSessionServices services,
                      QWidget* parent = nullptr);
    ~CloseSessionSheet() override;

    CloseSessionValues& values() const { return *values_; }
    CloseSessionSummaryPage* summaryPage() const { return summary_; }
    // The PIN page while it is shown, else none.
    CloseSessionPinPage* pinPage() const;
    bool onPinPage() const;

    void showPinPage();
    void showSummaryPage();

protected:
    bool event(QEvent* event) override;

private:
    void closed();
    bool relayoutPosted_ = false;

    std::shared_ptr<PosSessionGateBloc> gate_;
    CloseSessionServices services_;
    CloseSessionValues* values_;
    QStackedWidget* pages_;
    CloseSessionSummaryPage* summary_;
    QPointer<CloseSessionPinPage> pin_;
};
