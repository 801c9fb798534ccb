#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/orders_delivery/view/widgets/shared/camera_scan_stage.h"
#include "features/orders_delivery/view/widgets/shared/manual_code_form.h"

class AppActionButton;
class AppInput;
class AppTextLink;
class CameraPreview;
class CameraScannerController;
class Clock;
class ClockTimer;
class KitText;
class KeyboardScannerListener;
class QAbstractButton;
class TextController;
class QVBoxLayout;

namespace delivery {

class OperationFlow;
class OrdersDeliveryBloc;

// What the scan page works with; the registration hands it in.
struct ScanOrderDeps {
    OrdersDeliveryBloc* bloc = nullptr;
    std::unique_ptr<CameraScannerController> controller;  // none: no camera
    Clock* clock = nullptr;
    std::function<void()> pop;  // leaves the page
};

// The camera page that picks up orders (or, in sub-order mode, one sub-order) by their code.
// A code goes as one event; the page then waits for the result: 1 s after it, order mode arms
// again (the same code may go again) and sub-order mode leaves and returns `action` to idle.
// Captures without text are ignored. A keyboard scanner's code and Enter count as a capture,
// Escape as the close button; "Enter code manually" opens a sheet for a typed code.
class ScanOrder : public CameraScanStage {
public:
    static constexpr std::chrono::milliseconds kRearm{1000};

    ScanOrder(bool isSubOrder, ScanOrderDeps deps, QWidget* parent = nullptr);
    ~ScanOrder() override;

    bool isSubOrder() const { return subOrder_; }
    bool canScan() const { return canScan_; }
    // A capture of the scanner: the codes of one frame.
    void onCapture(const QStringList& codes);
    void close();
    void openManualEntry();
    AppTextLink* manualLink() const { return manual_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void place();
    void onAction(const OperationFlow& action);

    bool subOrder_;
    ScanOrderDeps deps_;
    QPointer<OrdersDeliveryBloc> bloc_;
    bool canScan_ = true;
    QString lastCode_;
    std::unique_ptr<ClockTimer> rearm_;
    KitText* title_ = nullptr;
    QWidget* instruction_ = nullptr;
    KitText* instructionLines_[2] = {nullptr, nullptr};
    AppTextLink* manual_ = nullptr;
    KeyboardScannerListener* keyboard_ = nullptr;
};

// The sheet of a typed code: the field ("Order code" or "Sub-order code") and Send.
class ManualCodeSheet : public ManualCodeForm {
public:
    ManualCodeSheet(bool isSubOrder, std::function<void(const QString&)> onCode, QWidget* parent = nullptr);
    AppActionButton* sendButton() const { return button(); }
};

// The routed page: true as the route's extra is sub-order mode, anything else order mode.
class ScanOrderPage : public QWidget {
public:
    ScanOrderPage(bool isSubOrder, ScanOrderDeps deps, QWidget* parent = nullptr);
    ScanOrder* content() const { return content_; }

private:
    ScanOrder* content_;
};

}  // namespace delivery
