#pragma once

#include <QCoroTask>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QPagedPaintDevice;
#include "core/services/printing/thermal_receipt_document.h"

// A printer as the system reports it.
struct PlatformPrinter {
    QString url = {};  // the system address
    QString name = {};
    std::optional<QString> model = std::nullopt;
    std::optional<QString> location = std::nullopt;
    bool isDefault = false;
    bool isAvailable = true;
    bool operator==(const PlatformPrinter&) const = default;
};

// What the platform's printing service can do.
struct PrintingInfo {
    bool canPrint = false;
    bool directPrint = false;
    bool canListPrinters = false;
    bool operator==(const PrintingInfo&) const = default;
};

// A document as its painting routine; it sets each page's size on the device.
using PagePainter = std::function<void(QPagedPaintDevice& device)>;

// How a direct print of a painted document ended.
enum class DirectPrintOutcome { printed, failed, noSuchPrinter };

// The operating system's printing service, as receipt printing uses it. Qt prints a
// document by painting it, so the document travels as its painting routine.
class PrintPlatform {
public:
    virtual ~PrintPlatform() = default;
    virtual QCoro::Task<PrintingInfo> info() = 0;
    virtual QCoro::Task<std::vector<PlatformPrinter>> listPrinters() = 0;
    // The system's own picker, anchored to a window rectangle when one is given.
    virtual QCoro::Task<std::optional<PlatformPrinter>> pickPrinter(QWidget* anchor, std::optional<QRect> bounds,
                                                                    QString title) = 0;
    // Prints straight to the printer without re-layout; false on any failure.
    virtual QCoro::Task<bool> printDirect(PlatformPrinter printer, ThermalReceiptDocument document) = 0;
    // The system print dialog for a document named "Document"; completes when it closes.
    virtual QCoro::Task<> printWithDialog(QWidget* parent, ThermalReceiptDocument document) = 0;
    // Paints a document straight on the printer known by its system address, off the UI thread.
    virtual QCoro::Task<DirectPrintOutcome> printPages(PlatformPrinter printer, PagePainter paint, QString jobName) = 0;
    // The system print dialog (opened, never run modally); true when the user printed.
    virtual QCoro::Task<bool> printPagesWithDialog(QWidget* parent, PagePainter paint, QString jobName) = 0;
};

// The Qt print support: QPrinterInfo, QPrinter and QPrintDialog. It lists printers, so the
// in-app picker always serves and the system picker is never asked.
class QtPrintPlatform final : public PrintPlatform {
public:
    QCoro::Task<PrintingInfo> info() override;
    QCoro::Task<std::vector<PlatformPrinter>> listPrinters() override;
    QCoro::Task<std::optional<PlatformPrinter>> pickPrinter(QWidget* anchor, std::optional<QRect> bounds,
                                                            QString title) override;
    QCoro::Task<bool> printDirect(PlatformPrinter printer, ThermalReceiptDocument document) override;
    QCoro::Task<> printWithDialog(QWidget* parent, ThermalReceiptDocument document) override;
    QCoro::Task<DirectPrintOutcome> printPages(PlatformPrinter printer, PagePainter paint, QString jobName) override;
    QCoro::Task<bool> printPagesWithDialog(QWidget* parent, PagePainter paint, QString jobName) override;
};
