/*
 * Lays out a simplified tax invoice as one column of text rows, dashed lines and a QR code,
 * measured in points. The same layout routine runs twice: first on a canvas without a painter to
 * learn the height, then with a painter on a page of that size. Both passes must move down by the
 * same amounts for the same data, or the content would not fit its page. Row heights come from the
 * fonts, so paint loads these before it measures.
 */
#include "features/point_of_sale/data/services/receipt_pdf_service.h"

#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <stdexcept>

#include "features/point_of_sale/data/services/document_canvas.h"

namespace {

const QColor kBlack(Qt::black);

// The fonts come from the canvas, so the measuring and the painting pass get the same line heights
// as long as both work on the same device.
struct Styles {
    QFont title, subtitle, heading, body, bodyBold, small, smallBold, info;
    explicit Styles(const DocumentCanvas& c)
        : title(c.font(true, 14)), subtitle(c.font(true, 11)), heading(c.font(true, 11)), body(c.font(false, 9)),
          bodyBold(c.font(true, 9)), small(c.font(false, 8)), smallBold(c.font(true, 8)), info(c.font(false, 9)) {}
};

// A missing text and an empty one are treated alike, so no label is printed without its value.
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// The receipt's column, top to bottom.
class Column {
public:
    // Keeps a running position: an element is drawn at y_ and then moves y_ down by the height it
    // took, so the order of the calls is the order on paper. The canvas is held by reference and
    // must outlive the column.
    Column(DocumentCanvas& canvas, double top, double width) : c_(canvas), y_(top), width_(width) {}
    double y() const { return y_; }
    void space(double points) { y_ += points; }

    void centred(const QString& text, const QFont& font, bool rtl = false) {
        const double h = c_.lineHeight(font);
        // The box is one line high whatever the length of the text, which keeps the height
        // independent of the text's width.
        c_.text(QRectF(0, y_, width_, h), text, font, kBlack, Qt::AlignHCenter, rtl);
        y_ += h;
    }
    // Label on the left, value at the right end, 1 point above and below.
    void row(const QString& label, const QString& value, const QFont& font) {
        const double h = c_.lineHeight(font);
        y_ += 1;
        // Label and value share one full-width box and differ only in alignment, so there is no
        // column split to keep in step.
        c_.text(QRectF(0, y_, width_, h), label, font, kBlack, Qt::AlignLeft);
        c_.text(QRectF(0, y_, width_, h), value, font, kBlack, Qt::AlignRight);
        y_ += h + 1;
    }
    void left(const QString& text, const QFont& font, double indent) {
        const double h = c_.lineHeight(font);
        // The indent is taken off the width too, so the box still ends at the column's right edge.
        c_.text(QRectF(indent, y_, width_ - indent, h), text, font, kBlack, Qt::AlignLeft);
        y_ += h;
    }
    // Right to left, from the right edge.
    void rightToLeft(const QString& text, const QFont& font) {
        const double h = c_.lineHeight(font);
        c_.text(QRectF(0, y_, width_, h), text, font, kBlack, Qt::AlignRight, true);
        y_ += h;
    }
    void dashed() {
        y_ += 4;
        // Half a point down puts the middle of the 1 point line in the middle of the point
        // reserved for it; the whole separator takes 4 + 1 + 4 = 9 points.
        c_.line(QPointF(0, y_ + 0.5), QPointF(width_, y_ + 0.5), kBlack, 1, true);
        y_ += 1 + 4;
    }
    void qr(const CodeMatrix& code, double size) {
        // Centred in the column: a 100 point code on a 201.26 point page starts at 50.63.
        c_.matrix(QRectF((width_ - size) / 2, y_, size, size), code, kBlack);
        // Moves by the full size even when the code is empty, which the measuring pass depends on.
        y_ += size;
    }

private:
    DocumentCanvas& c_;
    double y_;
    double width_;
};

QString amount(Money value) { return value.text(); }

}  // namespace

QString ReceiptPdfService::dateText(const QDateTime& dateTime) {
    // The English locale keeps the digits and AM/PM the same whatever the system language, and the
    // time is converted to local time first.
    return QLocale(QLocale::English).toString(dateTime.toLocalTime(), QStringLiteral("yyyy/MM/dd  hh:mm AP"));
}

double ReceiptPdfService::layout(DocumentCanvas& canvas, const ReceiptData& d) {
    const Styles s(canvas);
    // Starts below the top margin; the bottom margin is added to the returned height.
    Column col(canvas, kMargin, kPageWidth);

    // The Arabic seller name takes its line even when empty, while the English name and the
    // details below take no space when they are missing.
    col.centred(d.sellerNameAr, s.title, true);
    if (!d.sellerNameEn.isEmpty()) col.centred(d.sellerNameEn, s.subtitle);
    col.space(4);
    if (present(d.vatNumber)) col.centred(QStringLiteral("الرقم الضريبي / VAT No: ") + *d.vatNumber, s.info, true);
    if (present(d.crNumber)) col.centred(QStringLiteral("السجل التجاري / CR: ") + *d.crNumber, s.info, true);
    if (present(d.address)) col.centred(*d.address, s.info, true);
    if (present(d.phone)) col.centred(QStringLiteral("هاتف / Tel: ") + *d.phone, s.info, true);
    col.dashed();
    col.centred(QStringLiteral("فاتورة ضريبية مبسطة"), s.heading, true);
    col.centred(QStringLiteral("Simplified Tax Invoice"), s.heading);
    col.dashed();
    col.row(QStringLiteral("رقم الفاتورة / Invoice #"), d.invoiceNumber, s.body);
    col.row(QStringLiteral("التاريخ / Date"), dateText(d.dateTime), s.body);
    if (present(d.branch)) col.row(QStringLiteral("الفرع / Branch"), *d.branch, s.body);
    if (present(d.cashierName)) col.row(QStringLiteral("الكاشير / Cashier"), *d.cashierName, s.body);
    col.dashed();
    for (const ReceiptLineItem& item : d.items) {
        col.space(2);
        col.rightToLeft(item.name, s.smallBold);
        col.row(QStringLiteral("  %1 x %2").arg(item.quantity).arg(amount(item.unitPrice)), amount(item.lineTotal),
                s.small);
    }
    col.dashed();
    col.row(QStringLiteral("المجموع الفرعي / Subtotal"), amount(d.subtotal), s.body);
    // The discount is held as a positive amount, so the minus sign is put in front of the text. A
    // zero discount gets no row.
    if (d.discount > Money()) col.row(QStringLiteral("الخصم / Discount"), u'-' + amount(d.discount), s.body);
    col.row(QStringLiteral("المبلغ الخاضع / Taxable"), amount(d.taxableAmount), s.body);
    col.row(QStringLiteral("ض.ق.م (15%) / VAT"), amount(d.vatAmount), s.body);
    col.space(4);
    col.row(QStringLiteral("الإجمالي / Total"), amount(d.total), s.bodyBold);
    col.dashed();
    col.rightToLeft(QStringLiteral("طريقة الدفع / Payment"), s.bodyBold);
    col.space(2);
    for (const ReceiptTender& tender : d.tenders) {
        QString label = tender.method;
        if (present(tender.cardScheme)) label += QStringLiteral(" (") + *tender.cardScheme + u')';
        col.row(label, amount(tender.amount), s.body);
        if (present(tender.approvalCode)) col.left(QStringLiteral("  Approval: ") + *tender.approvalCode, s.small, 8);
    }
    // Like the discount, the change is positive in the data and gets its minus sign here.
    if (d.change > Money()) col.row(QStringLiteral("الباقي / Change"), u'-' + amount(d.change), s.body);
    col.dashed();
    col.space(4);
    // The measuring pass skips the QR encoding and hands over an empty matrix; the space taken is
    // kQrSize either way, so both passes reach the same height.
    col.qr(canvas.painting() ? CodeMatrix::qr(d.qrData) : CodeMatrix(), kQrSize);
    col.space(4);
    col.centred(QStringLiteral("فاتورة ضريبية مبسطة"), s.info, true);
    col.centred(QStringLiteral("Simplified Tax Invoice"), s.info);
    col.space(2);
    col.centred(QStringLiteral("شكراً لزيارتكم"), s.info, true);
    col.centred(QStringLiteral("Thank you for visiting"), s.info);
    return col.y() + kMargin;
}

QSizeF ReceiptPdfService::pageSize(QPaintDevice& device, const ReceiptData& data) {
    DocumentCanvas measure(device, nullptr);
    // A receipt that needs 400 points still gets 566.93, and one that needs 700 gets 700.
    return QSizeF(kPageWidth, std::max(kMinPageHeight, layout(measure, data)));
}

void ReceiptPdfService::paint(QPagedPaintDevice& device, const ReceiptData& data) {
    // Has to come before pageSize, which already measures with these fonts, and it throws before
    // the device is touched.
    if (!DocumentCanvas::ensureFonts()) throw std::runtime_error("The receipt fonts could not be loaded");
    DocumentCanvas::paintPages(device, pageSize(device, data), [&](QPainter& painter) {
        DocumentCanvas canvas(device, &painter);
        // The height it returns is not needed here, as the page was already sized from the first
        // pass.
        layout(canvas, data);
    });
}

QCoro::Task<PrintableDocument> ReceiptPdfService::generate(ReceiptData data) {
    // The data is moved into the rendering job, so the job does not depend on the caller's receipt
    // staying alive.
    return renderDocument(std::move(data), &ReceiptPdfService::paint, QStringLiteral("Simplified Tax Invoice"));
}
