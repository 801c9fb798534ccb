/*
 * Turns receipt data into a single page that is as long as its content. layout walks the same
 * blocks twice, first without a painter to measure and then with one to draw, so both passes must
 * advance the cursor equally. render sets the page from the first pass before it starts the
 * painter, and toPdf runs render on an in-memory PDF writer. ReceiptPen takes its sizes in points
 * and keeps the cursor in device units.
 */
#include "core/services/printing/thermal_receipt_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "core/helpers/qr_matrix.h"

namespace {

// 226.77 - 28.34 - 20 = 178.43 pt.
constexpr double kContentWidthPt = ThermalReceiptDocument::kPageWidthPt - 2 * ThermalReceiptDocument::kFormatMarginPt -
                                   2 * ThermalReceiptDocument::kContentMarginXPt;
constexpr double kQrSidePt = 92;
const QColor kMuted(97, 97, 97);
const QColor kDivider(117, 117, 117);

// Walks down the column: measures every block and, with a painter, draws it.
class ReceiptPen {
public:
    // A null painter means measuring only; the device is needed in both passes, since its
    // resolution gives the scale: 720 dpi makes 10 units per point.
    ReceiptPen(QPaintDevice* device, QPainter* painter, bool rtl)
        : device_(device), painter_(painter), rtl_(rtl), scale_(device->logicalDpiY() / 72.0) {}

    double y() const { return y_ / scale_; }
    void gap(double pt) { y_ += pt * scale_; }

    QFont font(double sizePt, bool bold) const {
        // Looked up by family name, so the faces must be registered before layout; otherwise Qt
        // substitutes another font and the measured heights change.
        QFont f(QStringLiteral("Almarai"));
        f.setPointSizeF(sizePt);
        f.setBold(bold);
        f.setStyleStrategy(QFont::PreferOutline);
        return f;
    }

    // A text in the given horizontal band (points from the start edge); returns its height.
    double text(const QString& value, const QFont& font, QColor color, double startPt, double widthPt,
                Qt::Alignment align, bool advance = true) {
        // The height is as good as unlimited, so that wrapped text is measured in full.
        const QRectF band = rect(startPt, widthPt, 1e6);
        // AlignAbsolute keeps left and right as given. Without it Qt would swap them under a
        // right-to-left painter, undoing the mirroring already done by startAlign and endAlign.
        const int flags = int(align) | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap;
        // Metrics made for the device match what the painter draws on it; screen metrics would
        // wrap and measure differently.
        const QFontMetricsF metrics(font, device_);
        const double height = metrics.boundingRect(band, flags, value).height();
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(color);
            painter_->drawText(QRectF(band.x(), band.y(), band.width(), height), flags, value);
        }
        // Without advance the cursor stays, so a second text can stand beside the first; the
        // caller then moves down by the taller one.
        if (advance) y_ += height;
        return height / scale_;
    }

    double centered(const QString& value, bool bold = false, double sizePt = 8) {
        return text(value, font(sizePt, bold), Qt::black, 0, kContentWidthPt, Qt::AlignHCenter);
    }

    // A dashed line through the middle of a 12 pt band.
    void divider() {
        if (painter_) {
            QPen pen(kDivider);
            pen.setWidthF(0.6 * scale_);
            // Qt counts dashes in pen widths: 3 / 0.6 = 5 widths of 0.6 pt, so dashes and spaces
            // are 3 pt each.
            pen.setDashPattern({3 / 0.6, 3 / 0.6});
            pen.setCapStyle(Qt::FlatCap);
            painter_->setPen(pen);
            const double mid = y_ + 6 * scale_;
            painter_->drawLine(QPointF(0, mid), QPointF(kContentWidthPt * scale_, mid));
        }
        // Outside the painter check, as the measuring pass must count the band too.
        y_ += 12 * scale_;
    }

    void qr(const QString& payload) {
        const double side = kQrSidePt * scale_;
        if (painter_) {
            // Centred: (178.43 - 92) / 2 leaves about 43.2 pt on either side.
            QrMatrix::encode(payload).paint(*painter_, QPointF((kContentWidthPt * scale_ - side) / 2, y_), side);
        }
        y_ += side;
    }

    Qt::Alignment startAlign() const { return rtl_ ? Qt::AlignRight : Qt::AlignLeft; }
    Qt::Alignment endAlign() const { return rtl_ ? Qt::AlignLeft : Qt::AlignRight; }
    QPaintDevice* device() const { return device_; }
    double scale() const { return scale_; }

private:
    // A band measured from the start edge, mirrored in right-to-left layout.
    QRectF rect(double startPt, double widthPt, double heightPx) const {
        // With 178.43 pt of content, a 20 pt band at start 0 lies at x = 158.43 in right-to-left
        // layout.
        const double x = rtl_ ? kContentWidthPt - startPt - widthPt : startPt;
        return QRectF(x * scale_, y_, widthPt * scale_, heightPx);
    }

    QPaintDevice* device_;
    QPainter* painter_;
    bool rtl_;
    double scale_;
    double y_ = 0;  // device units
};

}  // namespace

double ThermalReceiptDocument::layout(QPaintDevice* device, QPainter* painter) const {
    ReceiptPen pen(device, painter, data_.isRtl);
    if (painter) painter->setLayoutDirection(data_.isRtl ? Qt::RightToLeft : Qt::LeftToRight);

    if (data_.title) {
        pen.centered(*data_.title, false, 10);
        pen.divider();
    }
    pen.centered(data_.reference, true, 14);
    pen.gap(2);
    pen.centered(data_.dateLine, false, 7);
    pen.divider();

    for (const ThermalReceiptInfoRow& row : data_.infoRows) {
        pen.gap(1.5);
        const QFont labelFont = pen.font(8, false);
        // The label gets its own width plus 1 pt of slack, at most half the line; a longer one
        // wraps. A 40 pt label takes 41 pt, so its value starts at 49 and has 129.43 pt left.
        const double labelWidth =
            std::min(QFontMetricsF(labelFont, device).horizontalAdvance(row.label) / pen.scale() + 1, kContentWidthPt / 2);
        const double labelHeight = pen.text(row.label, labelFont, kMuted, 0, labelWidth, pen.startAlign(), false);
        const double valueStart = labelWidth + 8;
        const double valueHeight = pen.text(row.value, pen.font(8, true), Qt::black, valueStart,
                                            kContentWidthPt - valueStart, pen.endAlign(), false);
        pen.gap(std::max(labelHeight, valueHeight));
        pen.gap(1.5);
    }
    // Without rows this is skipped, or two dividers would follow each other.
    if (!data_.infoRows.empty()) pen.divider();

    QFont heading = pen.font(7, false);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    pen.text(data_.itemsHeading.toUpper(), heading, kMuted, 0, kContentWidthPt, pen.startAlign());

    for (const ThermalReceiptItem& item : data_.items) {
        pen.gap(2);
        const double qtyHeight = pen.text(QString::number(item.quantity) + QStringLiteral("x"), pen.font(9, true),
                                          Qt::black, 0, 20, pen.startAlign(), false);
        // The name keeps to its own column right of the 20 pt quantity, so its wrapped lines never
        // run under the number.
        const double nameHeight =
            pen.text(item.name, pen.font(9, false), Qt::black, 20, kContentWidthPt - 20, pen.startAlign(), false);
        pen.gap(std::max(qtyHeight, nameHeight));
        pen.gap(2);
    }
    if (!data_.items.empty()) pen.divider();

    // An empty payload counts as none, and the caption is then left out with the code.
    if (data_.qrData && !data_.qrData->isEmpty()) {
        pen.gap(8);
        pen.qr(*data_.qrData);
        if (data_.qrCaption) {
            pen.gap(4);
            pen.centered(*data_.qrCaption, false, 7);
        }
    }
    pen.gap(6);
    return pen.y();
}

double ThermalReceiptDocument::contentHeightPt(QPaintDevice* device) const { return layout(device, nullptr); }

QPageLayout ThermalReceiptDocument::pageLayout(QPaintDevice* device) const {
    // Content of 200 pt gives 200 + 24 + 28.34 = 252.34 pt, about 89 mm.
    const double height = contentHeightPt(device) + 2 * kContentMarginYPt + 2 * kFormatMarginPt;
    constexpr double mmPerPt = 25.4 / 72;
    // ExactMatch keeps Qt from replacing the measured size with a similar standard one.
    const QPageSize size(QSizeF(80, height * mmPerPt), QPageSize::Millimeter, QStringLiteral("Receipt 80mm"),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

bool ThermalReceiptDocument::render(QPagedPaintDevice& device) const {
    // Must come before begin, because a page already started keeps its size.
    if (!device.setPageLayout(pageLayout(&device))) return false;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = device.logicalDpiY() / 72.0;
    // The painter's origin already lies inside the 5 mm page margins, so just the content margins
    // are added.
    painter.translate(kContentMarginXPt * scale, kContentMarginYPt * scale);
    layout(&device, &painter);
    return painter.end();
}

QByteArray ThermalReceiptDocument::toPdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Set before render, which measures at this resolution; at ten units per point a 1.5 pt
        // gap is exactly 15 units.
        writer.setResolution(720);
        writer.setCreator(QStringLiteral("VANTO Dudedev"));
        render(writer);
    }
    return bytes;
}
