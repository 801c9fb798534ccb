#pragma once

#include <QCoroTask>

#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/domain/entities/x_report_data.h"

// The A4 daily sales report "Daily Sales Report X": bilingual labels, amounts after the riyal
// sign, product barcodes and the tenant's logo; the header on the first page only. Painted off
// the UI thread; a logo that cannot be decoded is left out.
class XReportPdfService {
public:
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;
    static constexpr double kMargin = 28;

    QCoro::Task<PrintableDocument> generate(XReportData data);

    static void paint(QPagedPaintDevice& device, const XReportData& data);
    // "Ali (E-7)", the name or the id alone, else an em dash.
    static QString cashierText(const QString& name, const QString& employeeId);
};
