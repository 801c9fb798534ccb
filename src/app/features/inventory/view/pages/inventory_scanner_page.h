#pragma once

#include <QWidget>
#include <memory>

#include "features/inventory/view/pages/inventory_page_services.h"

class InventoryCameraView;
class QAbstractButton;
class KitText;

// Reads one code with the camera and closes with it; closing without a scan returns nothing.
class InventoryScannerPage : public QWidget {
public:
    explicit InventoryScannerPage(InventoryPageServices services, QWidget* parent = nullptr);
    ~InventoryScannerPage() override;

    // One capture: the first code whose text is not blank, trimmed, closes the page, once.
    void handleDetect(const QStringList& rawValues);
    void close();
    bool isDone() const { return done_; }
    CameraScannerController* controller() const { return controller_.get(); }
    InventoryCameraView* cameraView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();

    InventoryPageServices services_;
    std::unique_ptr<CameraScannerController> controller_;
    InventoryCameraView* view_;
    QWidget* chrome_;
    QAbstractButton* close_;
    KitText* title_;
    KitText* hint_;
    KitText* footer_;
    bool done_ = false;
};
