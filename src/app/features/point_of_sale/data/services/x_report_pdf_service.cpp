/*
 * Lays out and paints the daily sales report on fixed-size pages. generate() hands the data and
 * the static paint() to renderDocument, and paint() runs one Report per call of its painter
 * callback. Report works downwards with a shared cursor, y_: a block takes its height from the
 * measured line heights, asks fit() for room, draws at y_ and then moves y_ past itself. The
 * drawing calls go through one DocumentCanvas, which collects from the start and is flushed before
 * each page change and at the end. Texts and barcodes that repeat between rows come from caches
 * that live as long as the Report.
 */
#include "features/point_of_sale/data/services/x_report_pdf_service.h"

#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <stdexcept>
#include <unordered_map>

#include "features/point_of_sale/data/services/document_canvas.h"

namespace {

const QColor kText(0x0F, 0x17, 0x2A);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kShade(0xF1, 0xF5, 0xF9);
const QColor kRule(0xE2, 0xE8, 0xF0);
const QColor kRed(0xDC, 0x26, 0x26);
const QColor kBarcode(0x66, 0x66, 0x66);

// 595.28 - 2 * 28 = 539.28 points between the margins; the full-width boxes, rows and rules share
// this width.
constexpr double kContentWidth = XReportPdfService::kPageWidth - 2 * XReportPdfService::kMargin;
constexpr double kBarcodeCell = 60;
constexpr double kQtyCell = 50;
constexpr double kAmountCell = 80;

// A text per distinct value, made once per document.
template <class Key>
class TextCache {
public:
    // make runs only on the first request for a key, so its result must depend on the key alone.
    // That is why negative amounts, which share their micros with the positive ones, have a cache
    // of their own.
    template <class Make>
    const QString& get(Key key, Make make) {
        auto found = texts_.find(key);
        if (found == texts_.end()) found = texts_.emplace(key, make()).first;
        return found->second;
    }

private:
    std::unordered_map<Key, QString> texts_;  // references stay valid
};

struct Style {
    QFont font;
    QColor color;
    // Kept beside the font because the riyal sign is scaled from it, at 0.9 of the size.
    double size = 0;  // points
    // The line height measured for the font. Row heights are added up from it before drawing, so
    // it has to belong to the same font.
    double height = 0;
};

// The report's paginated flow: rows are measured, moved to a new page when they do not fit,
// then painted. Fonts, line heights and barcodes are prepared once per document.
class Report {
public:
    // Keeps references to the device and the data, so both must outlive the report. The styles are
    // made in the body because measuring them needs the canvas c_, which is already constructed by
    // then.
    Report(QPagedPaintDevice& device, QPainter& painter, const XReportData& data)
        : device_(device), c_(device, &painter), d_(data) {
        const auto style = [this](bool bold, double size, QColor color) {
            Style s{c_.font(bold, size), color, size, 0};
            s.height = c_.lineHeight(s.font);
            return s;
        };
        headerTitle_ = style(true, 16, kText);
        headerTitleAr_ = style(false, 10, kMuted);
        headerSub_ = style(false, 9, kMuted);
        sectionTitle_ = style(true, 11, kText);
        body_ = style(false, 8, kText);
        bodyBold_ = style(true, 8, kText);
        bigTotal_ = style(true, 14, kText);
        colHeader_ = style(true, 7.5, kMuted);
        infoLabel_ = style(true, 7, kMuted);
        infoValue_ = style(false, 9, kText);
        cat_ = style(true, 8.5, kText);
        discount_ = style(false, 7, kRed);
        arSmall_ = style(false, 6, kMuted);
        arLabel_ = style(false, 9, kMuted);
    }

    // Sections run in print order, each starting where the last one left y_. The gaps between them
    // do not break the page themselves: at y_ = 800 a gap of 24 gives 824, past the bottom of
    // 813.89, and the next section's first fit() opens a new page at 28, which drops the gap.
    void paint() {
        c_.collect();
        header();
        sessionInfo();
        y_ += 24;
        sales();
        y_ += 20;
        taxesAndPayments();
        y_ += 24;
        discounts();
        y_ += 20;
        sessionControl();
        c_.flush();
    }

private:
    static constexpr double left = XReportPdfService::kMargin;
    static constexpr double bottom = XReportPdfService::kPageHeight - XReportPdfService::kMargin;

    const QString& amountText(Money value, bool negative = false) {
        // The key is the exact value in micros. With negative set, the minus is put before the
        // text of the value as given, so callers pass the magnitude and not an already negative
        // amount.
        return (negative ? negativeAmounts_ : amounts_).get(value.micros(), [&] {
            return (negative ? QStringLiteral("-") : QString()) + value.groupedText();
        });
    }
    const QString& qtyText(qint64 qty) {
        return quantities_.get(qty, [qty] { return Money::fromUnits(qty).text(1); });
    }
    // "[code] name", once per product.
    const QString& productText(const XReportLineItem& item) {
        if (item.code.isEmpty()) return item.name;
        // Keyed by code and then by name, so one code sold under two names keeps both texts. The
        // returned reference points into the hash and may not survive the next insertion; itemRow
        // uses it up before asking for another product.
        auto& byName = products_[item.code];
        auto found = byName.constFind(item.name);
        if (found == byName.constEnd()) found = byName.insert(item.name, u'[' + item.code + QStringLiteral("] ") + item.name);
        return found.value();
    }

    // A new page when a row of height h does not fit below.
    void fit(double h) {
        // The bottom is 841.89 - 28 = 813.89. A row of 18 at 795 ends at 813 and stays; at 800 it
        // would end at 818 and moves. The second condition accepts any height at the top of a
        // page, as a row taller than the page would gain nothing from yet another one.
        if (y_ + h <= bottom || y_ <= XReportPdfService::kMargin) return;
        // What was collected belongs to the page being left, so it is flushed before newPage().
        // Callers must call fit() before drawing any part of a row, or that part stays behind on
        // the old page.
        c_.flush();
        device_.newPage();
        y_ = XReportPdfService::kMargin;
    }

    void text(double x, double y, double w, double h, const QString& t, const Style& s,
              Qt::Alignment align = Qt::AlignLeft, bool rtl = false) {
        c_.text(QRectF(x, y, w, h), t, s.font, s.color, align, rtl);
    }

    // English left to right, 4 points, then Arabic right to left; returns the width used.
    double bi(double x, double y, double h, const QString& en, const QString& ar, const Style& enStyle,
              const Style& arStyle) {
        // The English cell is exactly as wide as its text, which lets the Arabic follow directly.
        // With widths of 40 and 30 the Arabic starts at x + 44 and 74 is returned. rightBi repeats
        // this sum, so the gap of 4 must match in both.
        const double enWidth = c_.width(enStyle.font, en);
        text(x, y, enWidth, h, en, enStyle);
        const double arWidth = c_.width(arStyle.font, ar);
        text(x + enWidth + 4, y, arWidth, h, ar, arStyle, Qt::AlignLeft, true);
        return enWidth + 4 + arWidth;
    }

    // The riyal sign, 2 points and the amount, ending at the right edge of the cell.
    void sar(double cellRight, double y, double h, Money amount, const Style& s, bool negative = false) {
        const QString& t = amountText(amount, negative);
        // Placed from the right edge inwards: a text 30 wide in a cell ending at 557.28 starts at
        // 527.28, and the sign ends 2 points before that, at 525.28. The digits of a column
        // therefore line up on the right whatever their length. The cell's left edge is not
        // checked.
        const double w = c_.width(s.font, t);
        text(cellRight - w, y, w, h, t, s);
        const double signHeight = 0.9 * s.size;
        const double signWidth = c_.riyalWidth(signHeight);
        c_.riyal(cellRight - w - 2 - signWidth, y + h / 2, signHeight, s.color);
    }

    // Spans x0_ and width_ rather than the full content width, so the same code serves the
    // full-width sections and the narrower tax and payment block. small selects the lighter title
    // and tighter padding used there.
    void sectionHeader(const QString& en, const QString& ar, bool small) {
        const Style& enStyle = small ? bodyBold_ : sectionTitle_;
        const double padX = small ? 8 : 10, padY = small ? 6 : 7;
        const double h = std::max(enStyle.height, arLabel_.height) + 2 * padY;
        fit(h);
        c_.fill(QRectF(x0_, y_, width_, h), kShade);
        bi(x0_ + padX, y_ + padY, h - 2 * padY, en, ar, enStyle, arLabel_);
        y_ += h;
    }

    void header() {
        const double padX = 16, padY = 12;
        // The three stacked title lines with 1 point between them; the drawing below advances y by
        // the same steps, so a changed gap has to be changed in both places. No fit() is needed,
        // since this is the first block on the first page.
        const double inner = headerTitle_.height + 1 + headerTitleAr_.height + 1 + headerSub_.height;
        // The box is at least 40 + 24 = 64 points high when there is logo data. This is decided
        // before decoding, so a logo that turns out unreadable is left out but its height stays
        // reserved.
        const double h = std::max(inner, d_.logo ? 40.0 : 0.0) + 2 * padY;
        c_.roundedBox(QRectF(left, y_, kContentWidth, h), 8, kShade, kRule, 0.5);
        double y = y_ + padY;
        text(left + padX, y, kContentWidth, headerTitle_.height, QStringLiteral("Daily Sales Report X"), headerTitle_);
        y += headerTitle_.height + 1;
        const QString arTitle = QStringLiteral("تقرير المبيعات اليومية");
        text(left + padX, y, c_.width(headerTitleAr_.font, arTitle), headerTitleAr_.height, arTitle, headerTitleAr_,
             Qt::AlignLeft, true);
        y += headerTitleAr_.height + 1;
        text(left + padX, y, kContentWidth, headerSub_.height, QStringLiteral("Halvorn POS"), headerSub_);
        if (d_.logo) {
            const QImage logo = QImage::fromData(*d_.logo);
            // A square of 40 points at the right padding, centred vertically in the box.
            if (!logo.isNull()) c_.image(QRectF(left + kContentWidth - padX - 40, y_ + (h - 40) / 2, 40, 40), logo);
        }
        y_ += h + 12;
    }

    void sessionInfo() {
        const double padX = 14, padY = 10;
        const double h = std::max(infoLabel_.height, arSmall_.height) + 3 + infoValue_.height + 2 * padY;
        fit(h);
        c_.roundedBox(QRectF(left, y_, kContentWidth, h), 4, kShade, kRule, 0.5);
        // Fixes the AM/PM text and digits to English whatever the system's locale is. Both times
        // are converted to local time first; 14:05 prints as "02:05 PM".
        const QLocale english(QLocale::English);
        const struct {
            const char* en;
            QString ar;
            QString value;
        } cells[] = {
            {"SESSION ID", QStringLiteral("رقم الجلسة"), d_.sessionLabel},
            {"CASHIER", QStringLiteral("الكاشير"), XReportPdfService::cashierText(d_.cashierName, d_.employeeId)},
            {"OPENED", QStringLiteral("وقت الفتح"), english.toString(d_.openedAt.toLocalTime(), QStringLiteral("hh:mm AP"))},
            {"DATE", QStringLiteral("التاريخ"), english.toString(d_.generatedAt.toLocalTime(), QStringLiteral("dd/MM/yyyy"))},
        };
        // Four equal cells: (539.28 - 28) / 4 = 127.82 points, so the third starts at 28 + 14 + 2
        // * 127.82 = 297.64. The count is fixed here and in the loop, so a fifth entry needs both
        // changed.
        const double cell = (kContentWidth - 2 * padX) / 4;
        for (int i = 0; i < 4; ++i) {
            const double x = left + padX + i * cell;
            const double labelHeight = std::max(infoLabel_.height, arSmall_.height);
            const QString en = QString::fromLatin1(cells[i].en);
            const double enWidth = c_.width(infoLabel_.font, en);
            text(x, y_ + padY, enWidth, labelHeight, en, infoLabel_);
            text(x + enWidth + 3, y_ + padY, c_.width(arSmall_.font, cells[i].ar), labelHeight, cells[i].ar, arSmall_,
                 Qt::AlignLeft, true);
            const QString& value = cells[i].value;
            // Values are given 4 points less than the cell to keep them off the next one.
            // Direction is chosen per value, because a cashier's name may be Arabic while the
            // other cells are not.
            text(x, y_ + padY + labelHeight + 3, cell - 4, infoValue_.height, value, infoValue_, Qt::AlignLeft,
                 DocumentCanvas::hasArabic(value));
        }
        y_ += h;
    }

    // The sales table's cells, right to left from the row's end.
    struct Cells {
        double product, productWidth, barcode, qtyRight, amountRight;
    };
    // The product column takes what the fixed cells leave. With a padding of 10 it starts at 38
    // and is 539.28 - 20 - 60 - 50 - 80 = 329.28 wide, which ends at 367.28, just where the
    // barcode cell begins. The quantity ends at 477.28 and the amount at 557.28.
    Cells cells(double padX) const {
        const double right = left + kContentWidth - padX;
        return {left + padX, kContentWidth - 2 * padX - kBarcodeCell - kQtyCell - kAmountCell,
                right - kAmountCell - kQtyCell - kBarcodeCell, right - kAmountCell, right};
    }

    void sales() {
        sectionHeader(QStringLiteral("Sales"), QStringLiteral("المبيعات"), false);
        y_ += 4;
        const Cells cols = cells(10);
        // Includes 4 points above and below the labels, which hy and hh take off again. The column
        // heads are drawn once and are not repeated when the table runs on to another page.
        const double headHeight = std::max(colHeader_.height, arSmall_.height) + 8;
        fit(headHeight);
        const double hy = y_ + 4, hh = headHeight - 8;
        bi(cols.product, hy, hh, QStringLiteral("PRODUCT"), QStringLiteral("المنتج"), colHeader_, arSmall_);
        bi(cols.barcode, hy, hh, QStringLiteral("BARCODE"), QStringLiteral("الباركود"), colHeader_, arSmall_);
        rightBi(cols.qtyRight, hy, hh, QStringLiteral("QTY"), QStringLiteral("الكمية"));
        rightBi(cols.amountRight, hy, hh, QStringLiteral("AMOUNT"), QStringLiteral("المبلغ"));
        y_ += headHeight;
        c_.line(QPointF(left, y_), QPointF(left + kContentWidth, y_), kRule, 0.5);

        for (const XReportCategorySection& section : d_.categories) {
            const double h = cat_.height + 8;
            fit(h);
            c_.fill(QRectF(left, y_, kContentWidth, h), kShade);
            // A category has no barcode, so its name may run on through that column: 329.28 + 60 =
            // 389.28 points.
            text(cols.product, y_ + 4, cols.productWidth + kBarcodeCell, cat_.height, section.name, cat_,
                 Qt::AlignLeft, DocumentCanvas::hasArabic(section.name));
            text(cols.qtyRight - kQtyCell, y_ + 4, kQtyCell, cat_.height, qtyText(section.qty), cat_, Qt::AlignRight);
            sar(cols.amountRight, y_ + 4, cat_.height, section.total, cat_);
            y_ += h;
            // Restarts in each category, so the first item below a shaded category row is always
            // plain and the second is shaded.
            int index = 0;
            for (const XReportLineItem& item : section.items) itemRow(item, index++ % 2 == 1, cols);
        }

        const double h = bodyBold_.height + 12;
        fit(h);
        // The rule is 0.75 thick and is stroked around its centre, so half of that, 0.375, is
        // added to keep it within the row.
        c_.line(QPointF(left, y_ + 0.375), QPointF(left + kContentWidth, y_ + 0.375), kText, 0.75);
        bi(cols.product, y_ + 6, bodyBold_.height, QStringLiteral("Total"), QStringLiteral("المجموع"), bodyBold_, arLabel_);
        text(cols.qtyRight - kQtyCell, y_ + 6, kQtyCell, bodyBold_.height, qtyText(d_.totalQty), bodyBold_,
             Qt::AlignRight);
        sar(cols.amountRight, y_ + 6, bodyBold_.height, d_.totalSales, bodyBold_);
        y_ += h;
    }

    // Measures both texts plus the gap of 4 that bi() leaves, then starts that far to the left of
    // the right edge. It must use the same two styles as the bi() call, or the label no longer
    // ends at the edge.
    void rightBi(double right, double y, double h, const QString& en, const QString& ar) {
        const double w = c_.width(colHeader_.font, en) + 4 + c_.width(arSmall_.font, ar);
        bi(right - w, y, h, en, ar, colHeader_, arSmall_);
    }

    // A code is encoded once and reused for its later rows. The reference points into the hash, so
    // it is for immediate use, before another code is inserted.
    const CodeMatrix& barcode(const QString& code) {
        auto found = barcodes_.find(code);
        if (found == barcodes_.end()) found = barcodes_.insert(code, CodeMatrix::code128(code));
        return found.value();
    }

    void itemRow(const XReportLineItem& item, bool shaded, const Cells& cols) {
        // A discounted item stacks its label below the amount with 1 point between. With line
        // heights of 10 and 9 that makes 20, so the row is 26 high with its padding; without a
        // discount the barcode's 12 decides and the row is 18.
        const double amountHeight = body_.height + (item.discountLabel ? 1 + discount_.height : 0);
        const double inner = std::max({body_.height, 12.0, amountHeight});
        const double h = inner + 6;
        fit(h);
        if (shaded) c_.fill(QRectF(left, y_, kContentWidth, h), kShade);
        const double y = y_ + 3;
        const QString& product = productText(item);
        // Indented by 16 points to set items off from their category's name; the width shrinks by
        // the same amount so that the text still ends at the barcode cell.
        text(cols.product + 16, y, cols.productWidth - 16, inner, product, body_, Qt::AlignLeft,
             DocumentCanvas::hasArabic(product));
        // An item without a code leaves the cell empty. Otherwise the bars, 50 by 12, are centred
        // in the cell of 60, which leaves 5 points on either side.
        if (!item.code.isEmpty())
            c_.matrix(QRectF(cols.barcode + (kBarcodeCell - 50) / 2, y + (inner - 12) / 2, 50, 12), barcode(item.code),
                      kBarcode);
        text(cols.qtyRight - kQtyCell, y, kQtyCell, inner, qtyText(item.qty), body_, Qt::AlignRight);
        // Centres the amount, or the amount with its discount label, in the row. In the example of
        // 10-point lines without a discount it moves down by (12 - 10) / 2 = 1.
        const double amountTop = y + (inner - amountHeight) / 2;
        sar(cols.amountRight, amountTop, body_.height, item.amount, body_);
        if (item.discountLabel)
            text(cols.amountRight - kAmountCell, amountTop + body_.height + 1, kAmountCell, discount_.height,
                 *item.discountLabel, discount_, Qt::AlignRight);
        y_ += h;
    }

    void taxesAndPayments() {
        // Narrows the shared block to the right 60% of the page: x0_ becomes 28 + 215.71 = 243.71
        // and width_ 323.57. The old values are put back at the end, since the section headers
        // that follow draw with them too.
        const double savedX = x0_, savedWidth = width_;
        x0_ = left + kContentWidth * 0.4;
        width_ = kContentWidth * 0.6;
        const double right = x0_ + width_ - 8;

        sectionHeader(QStringLiteral("Taxes on sales"), QStringLiteral("الضرائب على المبيعات"), true);
        double h = body_.height + 8;
        fit(h);
        text(x0_ + 8, y_ + 4, width_ - 16, body_.height, money::text(d_.vatRate, 0) + u'%', body_);
        // Two amount columns, 80 points apart: the tax ends at 479.28 and the sales at 559.28.
        // There is a single VAT rate, so the total row below carries the same two figures.
        sar(right - kAmountCell, y_ + 4, body_.height, d_.vatAmount, body_);
        sar(right, y_ + 4, body_.height, d_.totalSales, body_);
        y_ += h;
        h = std::max(bodyBold_.height, arLabel_.height) + 8;
        fit(h);
        c_.fill(QRectF(x0_, y_, width_, h), kShade);
        c_.line(QPointF(x0_, y_), QPointF(x0_ + width_, y_), kRule, 0.5);
        bi(x0_ + 8, y_ + 4, h - 8, QStringLiteral("Total"), QStringLiteral("المجموع"), bodyBold_, arLabel_);
        sar(right - kAmountCell, y_ + 4, h - 8, d_.vatAmount, bodyBold_);
        sar(right, y_ + 4, h - 8, d_.totalSales, bodyBold_);
        y_ += h + 16;

        sectionHeader(QStringLiteral("Payments"), QStringLiteral("المدفوعات"), true);
        int index = 0;
        for (const XReportPaymentLine& line : d_.payments) {
            // Each payment line is fitted separately, so a long list can continue on the next page
            // within the same narrow block.
            h = body_.height + 6;
            fit(h);
            if (index++ % 2 == 1) c_.fill(QRectF(x0_, y_, width_, h), kShade);
            text(x0_ + 8, y_ + 3, width_ - 16 - kAmountCell, body_.height, line.label, body_, Qt::AlignLeft,
                 DocumentCanvas::hasArabic(line.label));
            sar(right, y_ + 3, body_.height, line.total, body_);
            y_ += h;
        }
        h = std::max(bigTotal_.height, arLabel_.height) + 12;
        fit(h);
        c_.line(QPointF(x0_, y_), QPointF(x0_ + width_, y_), kRule, 0.5);
        bi(x0_ + 8, y_ + 6, h - 12, QStringLiteral("Total"), QStringLiteral("المجموع"), bigTotal_, arLabel_);
        sar(right, y_ + 6, h - 12, d_.paymentsTotal, bigTotal_);
        y_ += h;

        x0_ = savedX;
        width_ = savedWidth;
    }

    // A label row: a 220-point label cell, then the value.
    template <class Value>
    void labelRow(const QString& en, const QString& ar, bool shaded, Value value) {
        const double h = std::max({body_.height, arLabel_.height, bodyBold_.height}) + 6;
        fit(h);
        if (shaded) c_.fill(QRectF(left, y_, kContentWidth, h), kShade);
        bi(left + 10, y_ + 3, h - 6, en, ar, body_, arLabel_);
        value(left + 10 + 220, y_ + 3, h - 6);
        y_ += h;
    }

    void discounts() {
        sectionHeader(QStringLiteral("Discounts"), QStringLiteral("الخصومات"), false);
        labelRow(QStringLiteral("Number of discounts"), QStringLiteral("عدد الخصومات"), false,
                 [this](double x, double y, double h) {
                     text(x, y, 200, h, QString::number(d_.discountCount), bodyBold_);
                 });
        labelRow(QStringLiteral("Amount of discounts"), QStringLiteral("مبلغ الخصومات"), true,
                 [this](double x, double y, double h) { sarAt(x, y, h, d_.discountTotal, bodyBold_, true); });
    }

    // The sign and the amount starting at x.
    void sarAt(double x, double y, double h, Money amount, const Style& s, bool negative = false) {
        const QString& t = amountText(amount, negative);
        const double signHeight = 0.9 * s.size;
        sar(x + c_.riyalWidth(signHeight) + 2 + c_.width(s.font, t), y, h, amount, s, negative);
    }

    void sessionControl() {
        sectionHeader(QStringLiteral("Session Control"), QStringLiteral("التحكم بالجلسة"), false);
        // The inner lambda holds the style by reference, which works because labelRow calls it
        // before returning. Shading is passed by hand for each row, so a row inserted between
        // others means flipping the flags after it.
        const auto amountRow = [this](const QString& en, const QString& ar, bool shaded, Money value, const Style& s) {
            labelRow(en, ar, shaded, [this, value, &s](double x, double y, double h) { sarAt(x, y, h, value, s); });
        };
        amountRow(QStringLiteral("Total"), QStringLiteral("المجموع"), false, d_.grossSales, bodyBold_);
        labelRow(QStringLiteral("Number of transactions"), QStringLiteral("عدد العمليات"), true,
                 [this](double x, double y, double h) { text(x, y, 200, h, QString::number(d_.transactionCount), body_); });
        amountRow(QStringLiteral("Gross sales"), QStringLiteral("إجمالي المبيعات"), false, d_.grossSales, bodyBold_);
        amountRow(QStringLiteral("VAT total"), QStringLiteral("إجمالي الضريبة"), true, d_.vatTotal, body_);
        amountRow(QStringLiteral("Cash total"), QStringLiteral("إجمالي النقد"), false, d_.cashTotal, body_);
        amountRow(QStringLiteral("Card total"), QStringLiteral("إجمالي البطاقات"), true, d_.cardTotal, body_);
    }

    QPagedPaintDevice& device_;
    DocumentCanvas c_;
    const XReportData& d_;
    // The top of the next block in points from the top of the page; fit() sets it back to the
    // margin on a new page.
    double y_ = XReportPdfService::kMargin;
    double x0_ = left;
    double width_ = kContentWidth;
    QHash<QString, CodeMatrix> barcodes_;
    TextCache<qint64> amounts_, negativeAmounts_, quantities_;
    // Code, then name, to the printed text.
    QHash<QString, QHash<QString, QString>> products_;
    Style headerTitle_, headerTitleAr_, headerSub_, sectionTitle_, body_, bodyBold_, bigTotal_, colHeader_,
        infoLabel_, infoValue_, cat_, discount_, arSmall_, arLabel_;
};

}  // namespace

QString XReportPdfService::cashierText(const QString& name, const QString& employeeId) {
    if (!name.isEmpty() && !employeeId.isEmpty()) return name + QStringLiteral(" (") + employeeId + u')';
    if (!name.isEmpty()) return name;
    if (!employeeId.isEmpty()) return employeeId;
    return QStringLiteral("—");
}

// The Report exists only within the callback, so its caches and its references to the device,
// painter and data end with it. It reads nothing but its arguments, which lets generate() pass it
// on as a plain function.
void XReportPdfService::paint(QPagedPaintDevice& device, const XReportData& data) {
    DocumentCanvas::paintPages(device, QSizeF(kPageWidth, kPageHeight),
                               [&](QPainter& painter) { Report(device, painter, data).paint(); });
}

// Takes the data by value and moves it on, so the caller's report need not live until the task
// ends.
QCoro::Task<PrintableDocument> XReportPdfService::generate(XReportData data) {
    return renderDocument(std::move(data), &XReportPdfService::paint, QStringLiteral("Daily Sales Report X"));
}
