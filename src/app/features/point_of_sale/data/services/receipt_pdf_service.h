#pragma once

#include <QCoroTask>
#include <QPaintDevice>
#include <QSizeF>

#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"

class DocumentCanvas;

// The simplified tax invoice of a sale on a 71 mm receipt roll: a page at least 200 mm tall that
// grows with its content, Arabic and English labels and the e-invoice QR code. Painted off the
// UI thread; fails when the embedded fonts are missing.
class ReceiptPdfService {
public:
    static constexpr double kPageWidth = 201.26;   // 71 mm
    static constexpr double kMinPageHeight = 566.93;  // 200 mm
    static constexpr double kMargin = 8.5;          // 3 mm, top and bottom
    static constexpr double kQrSize = 100;

    QCoro::Task<PrintableDocument> generate(ReceiptData data);

    // Paints the receipt's one page on the device (its page size set to fit).
    static void paint(QPagedPaintDevice& device, const ReceiptData& data);
    // The page the receipt needs, in points.
    static QSizeF pageSize(QPaintDevice& device, const ReceiptData& data);
    // "2025/03/01  02:05 PM".
    static QString dateText(const QDateTime& dateTime);

private:
    // Lays the page out from the top; paints when the canvas has a painter. Returns the height used.
    static double layout(DocumentCanvas& canvas, const ReceiptData& data);
};
