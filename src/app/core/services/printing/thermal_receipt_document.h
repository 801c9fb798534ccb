#pragma once

#include <QByteArray>
#include <QPageLayout>

#include "core/services/printing/thermal_receipt_data.h"

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

// The receipt on an 80 mm roll: one painting routine that first measures the content, so the
// single page is as long as it, then draws it on any paged device (a PDF or a printer).
class ThermalReceiptDocument {
public:
    explicit ThermalReceiptDocument(ThermalReceiptData data) : data_(std::move(data)) {}

    static constexpr double kPageWidthPt = 226.77;     // 80 mm
    static constexpr double kFormatMarginPt = 14.17;   // 5 mm on every side
    static constexpr double kContentMarginXPt = 10;
    static constexpr double kContentMarginYPt = 12;

    const ThermalReceiptData& data() const { return data_; }

    // The content's height in points, laid out for the device's resolution.
    double contentHeightPt(QPaintDevice* device) const;
    // The page for that height: 80 mm wide, 5 mm format margins.
    QPageLayout pageLayout(QPaintDevice* device) const;
    // Sets the device's page to the measured layout, then draws the receipt on it.
    bool render(QPagedPaintDevice& device) const;
    // The receipt as PDF bytes.
    QByteArray toPdf() const;

private:
    // Lays the receipt out; draws it as well when a painter is given. Returns the height in points.
    double layout(QPaintDevice* device, QPainter* painter) const;

    ThermalReceiptData data_;
};
