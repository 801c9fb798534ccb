#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/keypad_key.h"
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

class CameraPreview;
class CameraScannerController;
class Clock;
class PosOrdersBloc;
class PosScannerBloc;
class QAbstractButton;
class QLabel;
class QScrollArea;
class CameraScanOverlay;
class QVariantAnimation;
class WatchCatalogUseCase;

namespace camera_scanner_detail {
class ProductSheet;
class CartStrip;
}  // namespace camera_scanner_detail

// What the camera scanner page works with: the cart, the scanner state holder (multi mode), the
// catalog (single mode) and the camera, made when the page starts.
struct CameraScannerPaneDeps {
    PosOrdersBloc* orders = nullptr;
    PosScannerBloc* scanner = nullptr;
    std::shared_ptr<WatchCatalogUseCase> catalog;
    // The camera; the system camera when absent.
    std::function<std::unique_ptr<CameraScannerController>(Clock& clock)> makeController{};
    // The clock of the repeat filter and the camera's reading pace (required).
    Clock* clock = nullptr;
};

// The full-page camera scanner. Single mode: a detection stops the camera and opens a product
// sheet (price and quantity on a keypad) that adds the product or updates its cart line. Multi
// mode: each detection goes to the scanner state holder, which adds one unit. A repeat of the
// last code within 2 s is ignored. The shown tab's lines run along the bottom; a tap reopens the
// sheet for one. The page never closes itself: its back action decides.
class CameraScannerPane : public QWidget {
public:
    static constexpr std::chrono::milliseconds kRepeatWindow{2000};

    CameraScannerPane(CameraScannerPaneDeps deps, std::function<void()> onBack, QWidget* parent = nullptr);
    ~CameraScannerPane() override;

    // The operations of the page, as its controls run them.
    void onBarcodeDetected(const QStringList& rawValues);
    void setSingleMode(bool single);
    void setActiveField(const QString& field);
    void onKeyTap(const KeypadKey& key);
    void addToCart();
    void dismissPopup();
    void openCartItemPopup(const PosCartLineEntity& line);
    void removeCartItem(qint64 itemId);
    void toggleTorch();
    void back();

    CameraScannerController* controller() const { return controller_.get(); }
    bool isSingleMode() const { return singleMode_; }
    bool isTorchOn() const { return torchOn_; }
    bool isSheetOpen() const { return sheetOpen_; }
    const std::optional<PosItemEntity>& sheetItem() const { return sheetItem_; }
    std::optional<qint64> editedLine() const { return editedLine_; }
    Money sheetPrice() const { return sheetPrice_; }
    qint64 sheetQuantity() const { return sheetQuantity_; }
    QString activeField() const { return activeField_; }
    QString inputBuffer() const { return inputBuffer_; }
    // The texts of the three field tiles and of the confirm button ("Add to Cart · 23.00").
    QString shownPrice() const;
    QString shownQuantity() const;
    QString shownTotal() const;
    QString confirmText() const;
    // The toast now shown, if any.
    ToastOverlay* toast() const { return toast_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void handleSingleScan(QString code);
    void handleMultiScan(const QString& code);
    void openSheet(PosItemEntity item, std::optional<qint64> editedLine, Money price, qint64 quantity);
    void syncFieldFromBuffer();
    void showMessage(const QString& text, bool isError);
    void startCamera();
    void slideSheet(double to);
    void layoutLayers();
    void refresh();
    // Texts and token colours again, after a change of language or theme.
    void restyle();
    void cartChanged();

    CameraScannerPaneDeps deps_;
    std::function<void()> onBack_;
    Clock& clock_;
    std::unique_ptr<CameraScannerController> controller_;
    QVariantAnimation* slide_ = nullptr;

    bool singleMode_ = true;
    bool torchOn_ = false;
    bool sheetOpen_ = false;
    bool lookingUp_ = false;
    std::optional<PosItemEntity> sheetItem_;
    std::optional<qint64> editedLine_;
    Money sheetPrice_;
    qint64 sheetQuantity_ = 1;
    QString activeField_ = QStringLiteral("qty");
    QString inputBuffer_;
    bool typing_ = false;
    std::optional<QString> lastCode_;
    std::optional<std::chrono::milliseconds> lastCodeAt_;

    CameraPreview* preview_;
    CameraScanOverlay* overlay_;
    QWidget* topBar_;
    QAbstractButton* backButton_;
    QAbstractButton* singleButton_;
    QAbstractButton* multiButton_;
    QAbstractButton* torchButton_;
    QLabel* hint_;
    camera_scanner_detail::ProductSheet* sheet_;
    camera_scanner_detail::CartStrip* strip_;
    QPointer<ToastOverlay> toast_;
};
