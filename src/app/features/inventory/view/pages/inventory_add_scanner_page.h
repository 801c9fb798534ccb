/*
 * Declares a camera page that keeps its own tally next to the shared bloc: added_ lists what went
 * in, and pending_ holds an item with a count under its id. The scan methods return QCoro tasks,
 * so they can suspend, and single_, busy_ or pending_ may have changed by the time one resumes.
 * The public getters expose that state read-only, and pointers they return stay owned by the page
 * or its widget tree.
 */
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/pages/inventory_page_services.h"
#include "features/inventory/view/state/inventory_state.h"
#include "features/inventory/view/widgets/scan_feedback_banner.h"

class ClockTimer;
class InventoryCameraView;
class KitText;
class QAbstractButton;
class QHBoxLayout;

// Adds stock with the camera: Single opens a review of each found item, Multi adds one unit per
// scan at once. Answers count only for the items this page asked for, each add once.
class InventoryAddScannerPage : public QWidget {
public:
    struct AddedEntry {
        InventoryItemEntity item;
        qint64 quantity = 0;
    };
    struct Feedback {
        ScanFeedbackTone tone = ScanFeedbackTone::success;
        QString title;
        QString detail;
        QString icon;
    };
    static constexpr std::chrono::milliseconds kRepeatWindow{2000};
    static constexpr std::chrono::milliseconds kFeedbackShown{3000};

    explicit InventoryAddScannerPage(InventoryPageServices services, QWidget* parent = nullptr);
    // Defined out of line because feedbackTimer_ owns a ClockTimer, which is only forward-declared
    // here; unique_ptr needs the complete type to delete it.
    ~InventoryAddScannerPage() override;

    QCoro::Task<> onDetect(QStringList rawValues);
    void setSingleMode(bool single);
    void toggleTorch();
    void back();

    bool isSingleMode() const { return single_; }
    bool isReviewing() const { return reviewing_; }
    bool isTorchOn() const { return torchOn_; }
    const QList<AddedEntry>& added() const { return added_; }
    // An id that is not in the hash yields a default Pending, so it reads as 0 and the lookup
    // inserts nothing.
    int pendingFor(qint64 itemId) const { return pending_.value(itemId).count; }
    const std::optional<Feedback>& feedback() const { return feedback_; }
    CameraScannerController* controller() const { return camera_.get(); }
    InventoryCameraView* cameraView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pending {
        InventoryItemEntity item;
        int count = 0;
    };
    QCoro::Task<> singleScan(QString code);
    QCoro::Task<> multiScan(QString code);
    void onState();
    void showFeedback(Feedback feedback);
    void retranslate();
    void layoutLayers();
    void remember(const InventoryItemEntity& item);
    std::optional<InventoryItemEntity> take(qint64 itemId);

    InventoryPageServices services_;
    QPointer<InventoryBloc> bloc_;
    // A reference cannot be rebound or null, so the clock has to outlive the page.
    Clock& clock_;
    std::unique_ptr<CameraScannerController> camera_;
    InventoryCameraView* view_;
    QWidget* topBar_;
    QAbstractButton* backButton_;
    QAbstractButton* singleButton_;
    QAbstractButton* multiButton_;
    QAbstractButton* torchButton_;
    QWidget* feedbackHost_;
    KitText* hint_;
    QWidget* addedBar_;
    bool single_ = true;
    bool torchOn_ = false;
    bool reviewing_ = false;
    bool busy_ = false;
    QList<AddedEntry> added_;
    QHash<qint64, Pending> pending_;
    // Both start empty, which keeps "no scan so far" apart from an empty code or a time of zero.
    std::optional<QString> lastCode_;
    std::optional<std::chrono::milliseconds> lastScanAt_;
    std::optional<Feedback> feedback_;
    std::unique_ptr<ClockTimer> feedbackTimer_;
    InventoryAddProductState lastAction_;
};
