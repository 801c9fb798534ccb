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
class KitText;
class KeyboardScannerListener;
class QAbstractButton;
class QVBoxLayout;
class TextController;

namespace delivery {

class OrdersDeliveryBloc;

// What the transfer page works with; the route builder hands it in.
struct TransferWalletDeps {
    OrdersDeliveryBloc* bloc = nullptr;
    std::unique_ptr<CameraScannerController> controller;  // none: no camera
    Clock* clock = nullptr;
    std::function<void()> pop;       // leaves the page
    std::function<bool()> canPop{};  // whether it can leave (none: it can)
};

// The camera page that hands the wallet over by a collect code: a scanned code goes as it was
// read, a typed one trimmed, each as one `transferWallet`. Until that hand-over ends the page is
// disarmed (the camera's codes and a second typed code are dropped); its end closes the page on
// success and arms it again on failure. The scanner reports a code held in view once (the same
// code again only after another one). "Enter code manually" opens the typed-code sheet; the
// close button reloads the wallet and leaves.
class TransferWalletView : public CameraScanStage {
public:
    explicit TransferWalletView(TransferWalletDeps deps, QWidget* parent = nullptr);
    ~TransferWalletView() override;

    bool canScan() const { return canScan_; }
    // A capture of the scanner: the codes of one frame.
    void onCapture(const QStringList& codes);
    // A code typed in the sheet (already trimmed).
    void onTypedCode(const QString& code);
    void close();
    void openManualEntry();
    AppTextLink* manualLink() const { return manual_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void place();
    void send(const QString& code);
    void onState();

    TransferWalletDeps deps_;
    QPointer<OrdersDeliveryBloc> bloc_;
    bool canScan_ = true;
    bool waiting_ = false;        // this page's hand-over runs
    bool wasTransferring_ = false;
    bool sheetOpen_ = false;
    QString lastSeen_;            // the scanner's duplicate suppression
    KitText* title_ = nullptr;
    KitText* instruction_ = nullptr;
    AppTextLink* manual_ = nullptr;
    KeyboardScannerListener* keyboard_ = nullptr;
};

// The typed-code form: "Collection code" and "Transfer", at the top of its side sheet.
class ManualCollectForm : public ManualCodeForm {
public:
    explicit ManualCollectForm(std::function<void(const QString&)> onCode, QWidget* parent = nullptr);
    AppActionButton* transferButton() const { return button(); }
};

// The routed transfer page (no extra).
class TransferWalletPage : public QWidget {
public:
    explicit TransferWalletPage(TransferWalletDeps deps, QWidget* parent = nullptr);
    TransferWalletView* content() const { return content_; }

private:
    TransferWalletView* content_;
};

}  // namespace delivery
