#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"

class KitText;
class PosOrdersBloc;
class QAbstractButton;
class QFrame;
class QVBoxLayout;
class QVariantAnimation;
class ThermalPrinterServiceContract;

// The end of a sale: what was collected and how, the change, the after-sale actions and "New
// Order", which closes the paid tab. F1 to F4 run the four actions. Its texts and colours follow
// the language and theme where it stands.
class PaymentSuccessPane : public QWidget {
public:
    enum class Action { printReceipt, printInvoice, emailReceipt, whatsAppReceipt };

    // Without a printer service the one provided in the pane's scope prints.
    PaymentSuccessPane(PosOrdersBloc& orders, std::shared_ptr<const ReceiptData> receiptData,
                       std::optional<PrintableDocument> receiptPdf, QString orderId, QString referenceNumber,
                       bool isNarrow, ThermalPrinterServiceContract* printer = nullptr, QWidget* parent = nullptr);
    ~PaymentSuccessPane() override;

    bool isNarrow() const { return isNarrow_; }
    // "115.00 collected via Cash + Card", the total as a left-to-right run.
    QString subtitleText() const;
    // One "method amount" text per receipt tender, then the change row's "-amount" when shown.
    QStringList breakdownTexts() const;
    QAbstractButton* newOrderButton() const { return newOrder_; }
    QAbstractButton* actionButton(Action action) const;
    double checkScale() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void run(Action action);
    void printReceipt();
    void newOrder();
    void afterFirstFrame();
    void retranslate();
    // The rows in the current language and colours.
    void rebuildBreakdown();
    // The colours kept in style sheets, and the fonts set on plain widgets.
    void restyle();

    PosOrdersBloc& orders_;
    std::shared_ptr<const ReceiptData> receipt_;
    std::optional<PrintableDocument> receiptPdf_;
    QString orderId_;
    QString reference_;
    bool isNarrow_;
    ThermalPrinterServiceContract* printer_;
    bool newOrderRequested_ = false;
    bool shown_ = false;
    QVariantAnimation* checkAnimation_ = nullptr;
    QWidget* mark_ = nullptr;
    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
    QWidget* pill_ = nullptr;
    QFrame* breakdownBox_ = nullptr;
    KitText* breakdownHeading_ = nullptr;
    QVBoxLayout* breakdownRows_ = nullptr;
    KitText* nextHeading_ = nullptr;
    QAbstractButton* newOrder_ = nullptr;
    std::vector<QAbstractButton*> actions_;
    QStringList breakdown_;
};
